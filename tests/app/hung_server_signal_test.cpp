// SIGTERM ends the program within 10 s also while its window thread waits for a database server that
// no longer answers: the termination guard cuts the waiting call (the deadline is far away), the
// thread gets back to its event loop and ends there normally. A thread stuck anywhere else is ended
// by the guard after TerminationSignals::kForcedEndSeconds.
//
// The test program doubles as that program: started again with XM_SIGNAL_CHILD in its environment,
// it runs the event loop with the termination signals watched instead of running tests.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/termination_signals.h"
#include "data/fb/call_deadline.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "support/firebird_server.h"
#include "support/template_copy.h"

namespace {

constexpr char kMode[] = "XM_SIGNAL_CHILD";  // "server": waits for a server; "sleep": stuck in a sleep
constexpr char kDatabase[] = "XM_SIGNAL_DB";
constexpr char kPassword[] = "XM_SIGNAL_PASSWORD";

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

int runChild(const QByteArray& mode) {
    static int argc = 1;
    static char name[] = "signal_child";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // Far beyond the test's 10 s: only the signal may end the wait.
    fb::setServerCallDeadline(std::chrono::seconds(120));
    std::optional<fb::Connection> con;
    if (mode == "server") {
        fb::ConnectParams p;
        p.database = qEnvironmentVariable(kDatabase);
        p.password = qEnvironmentVariable(kPassword);
        con.emplace(p);
    }
    TerminationSignals termination;
    if (!termination.install()) return 4;
    QObject::connect(&termination, &TerminationSignals::received, [] { QCoreApplication::exit(0); });
    say("READY");
    std::string go;
    std::getline(std::cin, go);
    QTimer::singleShot(0, [&] {
        if (!con) {
            QThread::sleep(120);
            return;
        }
        try {
            con->query(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
            say("ANSWERED");
        } catch (const fb::Error& e) {
            say(e.isServerTimeout() ? "CUT" : "FAILED");
        }
    });
    const int code = QCoreApplication::exec();
    say("ENDED");
    return code;
}

class SignalChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const QByteArray mode = qgetenv(kMode);
        if (mode.isEmpty()) return;
        const int code = runChild(mode);
        std::fflush(stdout);
        std::_Exit(code);
    }
};

[[maybe_unused]] ::testing::Environment* const childEnvironment =
    ::testing::AddGlobalTestEnvironment(new SignalChildEnvironment);

bool waitForLine(QProcess& process, const QByteArray& line, QByteArray& seen, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!seen.contains(line + '\n')) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning) return false;
        process.waitForReadyRead(100);
        seen += process.readAllStandardOutput();
    }
    return true;
}

TEST(HungServerSignalTest, ATerminationSignalEndsTheProgramWithinTenSecondsWhateverItWaitsFor) {
    FirebirdTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QString file = server.dataDir() + QStringLiteral("/signal.FDB");
    ASSERT_EQ(template_copy::copyDatabase(template_copy::templatePath(), file), QString());

    struct Case {
        const char* name;
        const char* mode;
        bool stopServer;
        const char* out;  // what the program printed before it ended
        const char* err;
    };
    const Case cases[] = {
        {"its window thread waits for a stopped server", "server", true, "CUT\nENDED\n", ""},
        {"its window thread is stuck elsewhere", "sleep", false, "READY\n", "强制退出"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kMode), QString::fromLatin1(c.mode));
        env.insert(QString::fromLatin1(kDatabase), server.remotePath(file));
        env.insert(QString::fromLatin1(kPassword), server.password());
        child.setProcessEnvironment(env);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), {});
        QByteArray seen;
        ASSERT_TRUE(waitForLine(child, "READY", seen, 30000)) << seen.toStdString();
        if (c.stopServer) ASSERT_TRUE(server.suspend());
        child.write("GO\n");
        child.waitForBytesWritten(1000);
        QThread::msleep(500);  // the window thread is inside its wait now

        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(::kill(pid_t(child.processId()), SIGTERM), 0);
        const bool ended = child.waitForFinished(12000);
        const qint64 took = timer.elapsed();
        server.resume();
        if (!ended) {
            child.kill();
            child.waitForFinished(5000);
        }
        seen += child.readAllStandardOutput();
        const QString err = QString::fromUtf8(child.readAllStandardError());
        ASSERT_TRUE(ended) << seen.toStdString();
        EXPECT_LT(took, 10000);
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << err.toStdString();
        EXPECT_TRUE(seen.endsWith(c.out)) << seen.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    }
}

}  // namespace
