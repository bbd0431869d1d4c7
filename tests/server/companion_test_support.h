#pragma once

// Helpers of the companion tests: the Qt application object, and the real ximo-companion program
// started on a free port of 127.0.0.1 and stopped again.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The one application object of the server tests (sockets and processes want one).
inline QCoreApplication* serverTestApp() {
    if (QCoreApplication::instance()) return QCoreApplication::instance();
    static int argc = 1;
    static char name[] = "test_server";
    static char* argv[] = {name, nullptr};
    return new QCoreApplication(argc, argv);
}

// ximo-companion as a child process; stopped with SIGTERM (then SIGKILL) by stop() or the destructor.
class CompanionProcess {
public:
    explicit CompanionProcess(const QString& logFile) : logFile_(logFile) { serverTestApp(); }
    ~CompanionProcess() { stop(); }
    CompanionProcess(const CompanionProcess&) = delete;
    CompanionProcess& operator=(const CompanionProcess&) = delete;

    static QString program() { return QStringLiteral(XM_PROGRAM_DIR "/ximo-companion"); }

    // Starts the service with the arguments (plus "--port 0" unless a port is given) and waits until it
    // listens. False with error() set when it does not, e.g. because it refused its configuration.
    bool start(QStringList arguments) {
        if (!arguments.contains(QStringLiteral("--port")))
            arguments << QStringLiteral("--port") << QStringLiteral("0");
        process_ = std::make_unique<QProcess>();
        process_->setStandardErrorFile(logFile_);
        process_->start(program(), arguments);
        if (!process_->waitForStarted(10000)) return fail(QStringLiteral("cannot start ") + program());
        const QDeadlineTimer deadline(20000);
        QByteArray out;
        static const QRegularExpression listening(QStringLiteral(":(\\d+)，"));
        while (!deadline.hasExpired()) {
            out += process_->readAllStandardOutput();
            const auto m = listening.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                port_ = quint16(m.captured(1).toUInt());
                return true;
            }
            if (process_->state() == QProcess::NotRunning) break;
            process_->waitForReadyRead(200);
        }
        process_->waitForFinished(2000);
        exitCode_ = process_->state() == QProcess::NotRunning ? process_->exitCode() : -1;
        return fail(QStringLiteral("the service did not start: %1").arg(log()));
    }

    // SIGTERM, then SIGKILL when the service has not ended 15 s later. True when it ended by itself,
    // with exit code 0.
    bool stop() {
        if (!process_) return false;
        bool clean = false;
        if (process_->state() != QProcess::NotRunning) {
            process_->terminate();
            clean = process_->waitForFinished(15000) && process_->exitStatus() == QProcess::NormalExit &&
                    process_->exitCode() == 0;
            if (process_->state() != QProcess::NotRunning) {
                process_->kill();
                process_->waitForFinished(5000);
            }
        }
        process_.reset();
        return clean;
    }

    qint64 pid() const { return process_ ? process_->processId() : 0; }
    // A line of /proc/<pid>/status, e.g. "VmHWM" (peak resident memory), in KiB; -1 when unknown.
    qint64 statusKiB(const char* key) const {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid()));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(QByteArray(key) + ':'))
                return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }
    // CPU time the service has used so far (user and system), in clock ticks.
    qint64 cpuTicks() const {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        // Fields after the command name, which is in brackets: state is field 3, utime 14, stime 15.
        const QByteArray text = f.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
    }

    quint16 port() const { return port_; }
    int exitCode() const { return exitCode_; }
    const QString& error() const { return error_; }
    QString log() const {
        QFile f(logFile_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    bool fail(const QString& text) {
        error_ = text;
        return false;
    }

    QString logFile_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
    int exitCode_ = -1;
    QString error_;
};
