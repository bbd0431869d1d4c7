#pragma once

// A real, private Firebird 3 server for tests: its own configuration, security database, lock and
// temporary folders and a free port on 127.0.0.1, so it clashes neither with a system server nor with
// the embedded engine of the test process. Started by start(), stopped by stop() or the destructor.

#include <signal.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

class FirebirdTestServer {
public:
    static constexpr const char* kServerProgram = "/usr/sbin/firebird";
    static constexpr const char* kIsqlProgram = "isql-fb";
    static constexpr const char* kFirebirdLibDir = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

    FirebirdTestServer() : password_(randomPassword()) {}
    ~FirebirdTestServer() { stop(); }
    FirebirdTestServer(const FirebirdTestServer&) = delete;
    FirebirdTestServer& operator=(const FirebirdTestServer&) = delete;

    // Prepares the private folders and the security database and starts the server; false with
    // error() set when anything fails. A port taken between choosing and binding is retried.
    bool start() {
        if (!root_.isValid()) return fail(QStringLiteral("no temporary folder"));
        if (!QFile::exists(QString::fromLatin1(kServerProgram)))
            return fail(
                QStringLiteral("%1 is not installed (package firebird3.0-server)").arg(kServerProgram));
        if (!prepareFolders() || !createSecurityDatabase()) return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = freePort();
            if (port_ == 0) return fail(QStringLiteral("no free port"));
            if (!writeConfiguration()) return false;
            if (launch()) return true;
            stop();
        }
        return false;
    }

    // SIGTERM, a bounded wait, then SIGKILL. Firebird 3 usually ends within a fraction of a second,
    // but now and then its shutdown hangs for good; the test databases are of no use afterwards anyway.
    void stop() {
        if (!process_) return;
        if (process_->state() != QProcess::NotRunning) {
            resume();  // a stopped process would keep the termination pending
            process_->terminate();
            if (!process_->waitForFinished(5000)) {
                process_->kill();
                process_->waitForFinished(5000);
            }
        }
        process_.reset();
        pid_ = 0;
    }

    bool running() const { return process_ && process_->state() == QProcess::Running; }

    // The server stops answering (SIGSTOP: its connections stay open, nothing is read or answered)
    // and answers again (SIGCONT), as a hung server host would.
    // From any thread: the process id is read once, when the server is running.
    bool suspend() const { return pid_ > 0 && ::kill(pid_, SIGSTOP) == 0; }
    bool resume() const { return pid_ > 0 && ::kill(pid_, SIGCONT) == 0; }
    quint16 port() const { return port_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const { return password_; }
    const QString& error() const { return error_; }

    // A folder for database files of the tests (the server reads and writes them, as root here).
    QString dataDir() const { return root_.filePath(QStringLiteral("data")); }
    // "127.0.0.1/<port>" as the Firebird client and gbak's service manager name the server.
    QString serverAddress() const { return host() + QLatin1Char('/') + QString::number(port_); }
    // The remote connection string of a database file on this server.
    QString remotePath(const QString& file) const { return serverAddress() + QLatin1Char(':') + file; }

    // A file holding the password, readable only by its owner (for gbak -fetch_password and the like).
    QString passwordFile() const { return root_.filePath(QStringLiteral("sysdba.password")); }

    // Runs an isql-fb script as a remote client of this server (the script names the server in its
    // CREATE DATABASE or CONNECT). True when isql-fb ran it without error; output gets stdout + stderr.
    bool runIsql(const QString& script, QString* output = nullptr, const QStringList& extraArgs = {}) const {
        return runIsqlWith(QProcessEnvironment::systemEnvironment(), script, output, extraArgs);
    }

    // Creates an empty database file on this server over TCP (page size and character set as the program
    // uses them); then runs the given statements in it.
    bool createDatabase(const QString& file, const QString& statements = QString(),
                        QString* output = nullptr) const {
        const QString script = QStringLiteral(
                                   "SET BAIL ON;\nCREATE DATABASE '%1' USER '%2' PASSWORD '%3' "
                                   "PAGE_SIZE 16384 DEFAULT CHARACTER SET UNICODE_FSS;\n%4\nCOMMIT;\n")
                                   .arg(quoted(remotePath(file)), user(), quoted(password_), statements);
        return runIsql(script, output);
    }

    // The server's own log, for messages when something fails.
    QString log() const {
        QString text = process_ ? QString::fromLocal8Bit(process_->readAllStandardError()) : QString();
        QFile f(QDir(configDir()).filePath(QStringLiteral("firebird.log")));
        if (f.open(QIODevice::ReadOnly)) text += QString::fromLocal8Bit(f.readAll());
        return text;
    }

    // Runs isql-fb with the script on its standard input under the given environment.
    static bool runIsqlWith(const QProcessEnvironment& env, const QString& script, QString* output,
                            const QStringList& extraArgs) {
        QProcess isql;
        isql.setProcessEnvironment(env);
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(
            QString::fromLatin1(kIsqlProgram),
            QStringList{QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8")} + extraArgs);
        if (!isql.waitForStarted(10000)) {
            if (output) *output = QStringLiteral("cannot start isql-fb");
            return false;
        }
        isql.write(script.toUtf8());
        isql.write("\nEXIT;\n");
        isql.closeWriteChannel();
        if (!isql.waitForFinished(120000)) {
            isql.kill();
            isql.waitForFinished(5000);
            if (output) *output = QStringLiteral("isql-fb did not finish");
            return false;
        }
        const QString text = QString::fromUtf8(isql.readAll());
        if (output) *output = text;
        return isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0 &&
               !text.contains(QLatin1String("Statement failed"));
    }

    // Text inside an SQL string literal.
    static QString quoted(const QString& text) {
        QString t = text;
        return t.replace(QLatin1Char('\''), QStringLiteral("''"));
    }

    // True when host:port accepts a connection; the probe ends its connection as a client normally does.
    static bool acceptsConnections(const QString& host, quint16 port, int timeoutMs) {
        QTcpSocket probe;
        probe.connectToHost(host, port);
        if (!probe.waitForConnected(timeoutMs)) return false;
        probe.disconnectFromHost();
        if (probe.state() != QAbstractSocket::UnconnectedState) probe.waitForDisconnected(timeoutMs);
        return true;
    }

private:
    QString configDir() const { return root_.filePath(QStringLiteral("firebird")); }
    QString lockDir() const { return root_.filePath(QStringLiteral("lock")); }
    QString tmpDir() const { return root_.filePath(QStringLiteral("tmp")); }
    QString securityDatabase() const { return QDir(configDir()).filePath(QStringLiteral("security3.fdb")); }

    // The environment under which the private server (and embedded work on its security database) runs.
    QProcessEnvironment serverEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), configDir());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), lockDir());
        env.insert(QStringLiteral("FIREBIRD_TMP"), tmpDir());
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        return env;
    }

    bool prepareFolders() {
        QDir root(root_.path());
        for (const char* d : {"firebird", "lock", "tmp", "data"})
            if (!root.mkpath(QString::fromLatin1(d)))
                return fail(QStringLiteral("cannot create folder %1").arg(d));
        const QDir lib(QString::fromLatin1(kFirebirdLibDir));
        const QDir conf(configDir());
        for (const char* name : {"firebird.msg", "intl"}) {
            const QString n = QString::fromLatin1(name);
            if (!QFile::link(lib.filePath(n), conf.filePath(n)))
                return fail(QStringLiteral("cannot link %1").arg(n));
        }
        if (!QFile::copy(lib.filePath(QStringLiteral("plugins.conf")),
                         conf.filePath(QStringLiteral("plugins.conf"))))
            return fail(QStringLiteral("cannot copy plugins.conf"));
        QFile pw(passwordFile());
        if (!pw.open(QIODevice::WriteOnly) ||
            !pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            pw.write(password_.toUtf8() + '\n') < 0)
            return fail(QStringLiteral("cannot write the password file"));
        return writeConfiguration();
    }

    bool writeConfiguration() {
        const QString conf = QStringLiteral(
                                 "ServerMode = Super\n"
                                 "RemoteServicePort = %1\n"
                                 "RemoteBindAddress = 127.0.0.1\n"
                                 "RemoteAuxPort = 0\n"
                                 "SecurityDatabase = %2\n"
                                 "AuthServer = Srp\n"
                                 "AuthClient = Srp, Legacy_Auth\n"
                                 "UserManager = Srp\n"
                                 "WireCrypt = Enabled\n")
                                 .arg(port_)
                                 .arg(securityDatabase());
        const QString databases =
            QStringLiteral("security.db = %1\n{\n    RemoteAccess = false\n}\n").arg(securityDatabase());
        return writeFile(QDir(configDir()).filePath(QStringLiteral("firebird.conf")), conf) &&
               writeFile(QDir(configDir()).filePath(QStringLiteral("databases.conf")), databases);
    }

    bool createSecurityDatabase() {
        // Embedded, under the server's own configuration: Srp keeps the user in this very file.
        const QString script = QStringLiteral(
                                   "SET BAIL ON;\nCREATE DATABASE '%1';\n"
                                   "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                                   .arg(quoted(securityDatabase()), quoted(password_));
        QString out;
        if (!runIsqlWith(serverEnvironment(), script, &out, {QStringLiteral("-user"), user()}))
            return fail(QStringLiteral("cannot create the security database: %1").arg(out));
        return true;
    }

    bool launch() {
        process_ = std::make_unique<QProcess>();
        process_->setProcessEnvironment(serverEnvironment());
        process_->setWorkingDirectory(root_.path());
        process_->setProcessChannelMode(QProcess::SeparateChannels);
        process_->start(QString::fromLatin1(kServerProgram), {});
        if (!process_->waitForStarted(10000))
            return fail(QStringLiteral("cannot start %1").arg(kServerProgram));
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (process_->state() != QProcess::Running)
                return fail(QStringLiteral("the server ended at once: %1").arg(log()));
            if (acceptsConnections(host(), port_, 200)) {
                pid_ = pid_t(process_->processId());
                return true;
            }
            process_->waitForFinished(50);  // a short pause that also notices an early exit
        }
        return fail(
            QStringLiteral("the server did not accept connections on port %1: %2").arg(port_).arg(log()));
    }

    static quint16 freePort() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
        const quint16 p = probe.serverPort();
        probe.close();
        return p;
    }

    static QString randomPassword() {
        static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
        QString pw;
        for (int i = 0; i < 20; ++i)
            pw += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
        return pw;
    }

    static bool writeFile(const QString& path, const QString& text) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
    }

    bool fail(const QString& text) {
        error_ = text;
        return false;
    }

    QTemporaryDir root_;
    QString password_;
    quint16 port_ = 0;
    std::unique_ptr<QProcess> process_;
    pid_t pid_ = 0;
    QString error_;
};
