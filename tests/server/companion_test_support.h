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

    void stop() {
        if (!process_) return;
        if (process_->state() != QProcess::NotRunning) {
            process_->terminate();
            if (!process_->waitForFinished(15000)) {
                process_->kill();
                process_->waitForFinished(5000);
            }
        }
        process_.reset();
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
