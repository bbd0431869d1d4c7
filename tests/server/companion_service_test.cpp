// The companion service as a real process: its answers, what it refuses, and how it treats clients.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "companion_test_support.h"
#include "data/companion_client.h"

namespace {

// Sends raw bytes and collects reply lines until `lines` arrived or the service closed the connection.
QStringList exchange(quint16 port, const QByteArray& request, int lines) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    // When the connection fails, a single placeholder line comes back, so callers that compare
    // sizes or contents fail with a readable value instead of an empty list.
    if (!s.waitForConnected(5000)) return {QStringLiteral("<no connection>")};
    s.write(request);
    QStringList replies;
    // One 10 s deadline covers the whole exchange rather than each wait, so a service that answers
    // slowly, line by line, cannot stretch it.
    const QDeadlineTimer deadline(10000);
    while (replies.size() < lines && !deadline.hasExpired()) {
        // Every complete line already buffered is drained before waiting again, because
        // waitForReadyRead only returns for new data and would otherwise sit on lines that already
        // arrived.
        while (s.canReadLine() && replies.size() < lines) {
            // Both CRLF and bare LF endings are stripped, so replies compare equal whatever line
            // end the service uses.
            QByteArray line = s.readLine();
            while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
            replies << QString::fromUtf8(line);
        }
        // A false return means the time ran out or the service closed the connection; either way
        // the lines gathered so far are returned, which is how tests see a connection ended early.
        if (replies.size() < lines && !s.waitForReadyRead(int(deadline.remainingTime()))) break;
    }
    return replies;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // True only when the whole buffer was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

class CompanionServiceTest : public ::testing::Test {
protected:
    // Builds a data folder with one ordinary account-set file, the registry MUTILDB.FDB and the
    // template xmSale.FDB, plus names the service must refuse. Those are a symlink to a file
    // outside the folder, a folder with an .FDB name, and absolute, relative and hard links to the
    // registry or template.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        QDir(root_.path()).mkpath(QStringLiteral("data"));
        QDir(root_.path()).mkpath(QStringLiteral("outside"));
        // The content is no database; without a Firebird server the service is only expected to
        // find the file by its name.
        ASSERT_TRUE(writeFile(path(QStringLiteral("data/账套一.FDB")), "not read without a Firebird server"));
        ASSERT_TRUE(writeFile(path(QStringLiteral("data/MUTILDB.FDB")), "registry"));
        ASSERT_TRUE(writeFile(path(QStringLiteral("outside/secret.FDB")), "outside the data folder"));
        // link.FDB resolves to a file outside the data folder, so the service must treat it as no
        // account set at all.
        ASSERT_TRUE(
            QFile::link(path(QStringLiteral("outside/secret.FDB")), path(QStringLiteral("data/link.FDB"))));
        // A folder whose name looks like an account-set file, so a check by name alone would
        // accept it.
        QDir(root_.path()).mkpath(QStringLiteral("data/sub.FDB"));
        // The registry and the template under names of account sets.
        ASSERT_TRUE(writeFile(path(QStringLiteral("data/xmSale.FDB")), "template"));
        ASSERT_TRUE(
            QFile::link(path(QStringLiteral("data/MUTILDB.FDB")), path(QStringLiteral("data/reg.FDB"))));
        // The relative target is resolved against the data folder, so only a check that follows
        // the link sees that it reaches the registry.
        ASSERT_TRUE(QFile::link(QStringLiteral("MUTILDB.FDB"), path(QStringLiteral("data/relative.FDB"))));
        ASSERT_TRUE(
            QFile::link(path(QStringLiteral("data/xmSale.FDB")), path(QStringLiteral("data/tmpl.FDB"))));
        // A hard link has no target to inspect and is the same file as the registry under another
        // name; ::link is called because QFile::link makes symbolic links.
        ASSERT_EQ(::link(QFile::encodeName(path(QStringLiteral("data/MUTILDB.FDB"))).constData(),
                         QFile::encodeName(path(QStringLiteral("data/hard.FDB"))).constData()),
                  0);
    }

    QString path(const QString& relative) const { return root_.filePath(relative); }

    // No backup folder exists beforehand, so tests can see that the service creates it.
    QStringList baseArguments() const {
        return {QStringLiteral("--data-dir"),   path(QStringLiteral("data")), QStringLiteral("--backup-dir"),
                path(QStringLiteral("backup")), QStringLiteral("--work-dir"), root_.path()};
    }

    // Removed with all its contents when the fixture is destroyed, also after a failed test.
    QTemporaryDir root_;
};

TEST_F(CompanionServiceTest, DirAnswersTheDataFolderEndingInASeparator) {
    CompanionProcess service(path(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(baseArguments())) << service.error().toStdString();
    const CompanionReply r = CompanionClient::requestDir(QStringLiteral("127.0.0.1"), service.port(), 5000);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The reply is the canonical data folder path with a trailing '/'; the canonical form matters
    // when the temporary path itself runs through symlinks.
    EXPECT_EQ(r.text, QFileInfo(path(QStringLiteral("data"))).canonicalFilePath() + QLatin1Char('/'));
    // The backup folder did not exist before the service started.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("backup"))).isDir());
}

// Every name that is not a plain account-set file directly in the data folder is refused before the
// service does anything with it, for "bak" and "DBK" alike.
TEST_F(CompanionServiceTest, RefusesNamesThatAreNoAccountSetOfItsDataFolder) {
    CompanionProcess service(path(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(baseArguments())) << service.error().toStdString();
    const QString invalid = QStringLiteral("账套名称无效。");
    struct Case {
        QByteArray name;
        QString reply;
    };
    // The first cases fail the syntax check: traversal, both separators, an empty name, an
    // embedded NUL, a tab and 300 characters. Then come well-formed names that find no file: an
    // unknown name, a name already carrying .FDB, the outside link and the folder. Last come names
    // that reach the registry or template, in any letter case or through a link.
    const Case cases[] = {
        {"../x", invalid},
        {"..", invalid},
        {"../outside/secret", invalid},
        {"a/b", invalid},
        {"a\\b", invalid},
        {"", invalid},
        {QByteArray("a\0b", 3), invalid},
        {"a\tb", invalid},
        {QByteArray(300, 'x'), invalid},
        {"unknown", QStringLiteral("服务器上没有该账套：unknown")},
        {"账套一.FDB", QStringLiteral("服务器上没有该账套：账套一.FDB")},
        {"link", QStringLiteral("服务器上没有该账套：link")},  // a link to a file outside the data folder
        {"sub", QStringLiteral("服务器上没有该账套：sub")},    // a folder, not a file
        {"MUTILDB", QStringLiteral("MUTILDB 不是账套，不能备份。")},
        {"mutildb", QStringLiteral("mutildb 不是账套，不能备份。")},
        {"xmsale", QStringLiteral("xmsale 不是账套，不能备份。")},
        // The registry or the template reached through another name.
        {"reg", QStringLiteral("reg 不是账套，不能备份。")},
        {"relative", QStringLiteral("relative 不是账套，不能备份。")},
        {"tmpl", QStringLiteral("tmpl 不是账套，不能备份。")},
        {"hard", QStringLiteral("hard 不是账套，不能备份。")},
    };
    // Every case is sent with both request words, each on a new connection opened by exchange; the
    // ASSERT stops at the first case with no reply at all.
    for (const Case& c : cases) {
        for (const char* word : {"bak", "DBK"}) {
            const QStringList replies = exchange(service.port(), QByteArray(word) + c.name + "\r\n", 1);
            ASSERT_EQ(replies.size(), 1) << word << " " << c.name.toStdString();
            EXPECT_EQ(replies[0], c.reply) << word << " " << c.name.toStdString();
        }
    }
    // An existing account set is still refused when no backup account is configured: the service never
    // copies a file the Firebird server may be writing.
    EXPECT_EQ(exchange(service.port(), QByteArray("DBK") + QStringLiteral("账套一").toUtf8() + "\r\n", 1),
              QStringList{QStringLiteral("服务器未配置数据库备份账号，不能备份账套。")});
}

TEST_F(CompanionServiceTest, AnswersMalformedRequestsWithAnErrorLineAndEndsOnEnd) {
    CompanionProcess service(path(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(baseArguments())) << service.error().toStdString();
    // Several requests on one connection, each answered in turn; END closes it.
    const QStringList replies =
        exchange(service.port(), QByteArray("hello\r\nbak\xff\xfe\r\ndir\nEND\r\ndir\r\n"), 4);
    // Four lines are asked for but three expected: END closes the connection, so the last dir is
    // never answered. The second request is not valid UTF-8, and the third ends in a bare LF and
    // is still served.
    ASSERT_EQ(replies.size(), 3) << replies.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(replies[0], QStringLiteral("无法识别的请求。"));
    EXPECT_EQ(replies[1], QStringLiteral("请求不是有效的文本。"));
    EXPECT_TRUE(replies[2].endsWith(QLatin1Char('/')));

    // A line without end that grows past any request is cut off.
    const QStringList tooLong = exchange(service.port(), QByteArray(10000, 'd'), 2);
    // 10000 bytes without a line end draw a single reply; exchange returns it once the connection
    // closes or its deadline passes.
    EXPECT_EQ(tooLong, QStringList{QStringLiteral("请求过长。")});
}

// A client that sends nothing is dropped after the idle time, and meanwhile others are served.
TEST_F(CompanionServiceTest, DropsASilentClientWithoutBlockingOthers) {
    CompanionProcess service(path(QStringLiteral("companion.log")));
    // An idle time of 1 s keeps the wait short.
    ASSERT_TRUE(service.start(baseArguments() << QStringLiteral("--idle-timeout") << QStringLiteral("1")))
        << service.error().toStdString();
    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), service.port());
    ASSERT_TRUE(silent.waitForConnected(5000));

    // Served while the silent connection is still held open.
    const CompanionReply r = CompanionClient::requestDir(QStringLiteral("127.0.0.1"), service.port(), 5000);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    // Still connected right after, so the later drop comes from the idle timer and not from
    // serving the other client.
    EXPECT_EQ(silent.state(), QAbstractSocket::ConnectedState);

    // Either dropped already or within 20 s.
    EXPECT_TRUE(silent.state() == QAbstractSocket::UnconnectedState || silent.waitForDisconnected(20000));
    // The silent client is dropped without being sent anything.
    EXPECT_EQ(silent.bytesAvailable(), 0);
}

// A request must be complete within the request time from its first byte: a client that keeps
// sending a byte now and then does not keep its connection, and others are answered meanwhile.
TEST_F(CompanionServiceTest, ARequestTricklingInIsDroppedAtItsDeadline) {
    CompanionProcess service(path(QStringLiteral("companion.log")));
    // A 1 s request time against a 30 s idle time, so only the request deadline can end this
    // connection within the test.
    ASSERT_TRUE(service.start(baseArguments() << QStringLiteral("--request-timeout") << QStringLiteral("1")
                                              << QStringLiteral("--idle-timeout") << QStringLiteral("30")))
        << service.error().toStdString();
    QTcpSocket drip;
    drip.connectToHost(QStringLiteral("127.0.0.1"), service.port());
    ASSERT_TRUE(drip.waitForConnected(5000));
    QElapsedTimer sinceFirstByte;
    sinceFirstByte.start();
    // 60 bytes at about one per 200 ms would take some 12 s, far past the deadline, so the loop is
    // meant to end by the disconnect.
    const QByteArray request = QByteArray("dir").repeated(20);  // never a line end
    for (int i = 0; i < request.size() && drip.state() == QAbstractSocket::ConnectedState; ++i) {
        drip.write(request.mid(i, 1));
        drip.waitForBytesWritten(1000);
        // The 200 ms wait both paces the drip and notices the drop soon after it happens.
        if (drip.waitForDisconnected(200)) break;
        // After the third byte a request is partly in; another client must still be answered
        // meanwhile.
        if (i == 2) {
            const CompanionReply r =
                CompanionClient::requestDir(QStringLiteral("127.0.0.1"), service.port(), 5000);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
        }
    }
    EXPECT_EQ(drip.state(), QAbstractSocket::UnconnectedState) << "still served after the deadline";
    // The timer starts before the first byte, hence 900 ms instead of 1000 as the earliest drop; 3
    // s is the latest accepted.
    EXPECT_GE(sinceFirstByte.elapsed(), 900);
    EXPECT_LT(sinceFirstByte.elapsed(), 3000);
    // Dropped without a reply.
    EXPECT_EQ(drip.bytesAvailable(), 0);
}

// Connections past the caps, in total and per client address, are closed at once; a freed slot is
// taken again.
TEST_F(CompanionServiceTest, ConnectionsPastTheCapsAreClosedAtOnce) {
    CompanionProcess service(path(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(baseArguments()
                              << QStringLiteral("--max-connections") << QStringLiteral("3")
                              << QStringLiteral("--max-connections-per-client") << QStringLiteral("2")))
        << service.error().toStdString();
    // Connections the service kept stay open here, so they keep counting against both caps.
    std::vector<std::unique_ptr<QTcpSocket>> open;
    // Connects from a loopback address of its own; true when the service keeps the connection.
    auto kept = [&](const char* from) {
        auto s = std::make_unique<QTcpSocket>();
        s->bind(QHostAddress(QString::fromLatin1(from)));
        s->connectToHost(QStringLiteral("127.0.0.1"), service.port());
        if (!s->waitForConnected(5000)) return false;
        // A refused connection is first accepted and then closed, so connecting succeeds and the
        // refusal shows as a disconnect within 1 s; a kept one costs the full second.
        const bool closed = s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(1000);
        if (!closed) open.push_back(std::move(s));
        return !closed;
    };
    EXPECT_TRUE(kept("127.0.0.2"));
    EXPECT_TRUE(kept("127.0.0.2"));
    EXPECT_FALSE(kept("127.0.0.2")) << "a third connection from one address";
    EXPECT_TRUE(kept("127.0.0.3"));
    EXPECT_FALSE(kept("127.0.0.4")) << "a fourth connection in all";

    open.front()->disconnectFromHost();
    open.front()->waitForDisconnected(2000);
    open.erase(open.begin());
    QElapsedTimer freed;
    freed.start();
    bool taken = false;
    while (!taken && freed.elapsed() < 5000) taken = kept("127.0.0.2");
    EXPECT_TRUE(taken) << "the freed slot is not taken again";
    EXPECT_TRUE(service.log().contains(QStringLiteral("连接数已达上限"))) << service.log().toStdString();
}

// A service that was killed could not clean up: the next one removes what it left, and only that.
TEST_F(CompanionServiceTest, RemovesTheWorkFolderOfAKilledServiceAtStart) {
    const QDir work(root_.path());
    // A process id no process has, so the folder counts as left by a dead service.
    const QString dead = QStringLiteral("ximo-companion-999999999");  // above any process id
    // Named after the running test process, so it must stay.
    const QString alive = QStringLiteral("ximo-companion-%1").arg(QCoreApplication::applicationPid());
    // It has the prefix but no process id, so it is no folder of a service.
    const QString other = QStringLiteral("ximo-companion-notes");
    for (const QString& folder : {dead, alive, other}) {
        ASSERT_TRUE(work.mkpath(folder + QStringLiteral("/job-x")));
        ASSERT_TRUE(
            writeFile(work.filePath(folder + QStringLiteral("/job-x/image.fdb")), "a database image"));
    }
    {
        CompanionProcess service(path(QStringLiteral("companion.log")));
        ASSERT_TRUE(service.start(baseArguments())) << service.error().toStdString();
        // start() returns only once the service listens, so the cleanup is done before it serves
        // anyone.
        EXPECT_FALSE(work.exists(dead));
        EXPECT_TRUE(QFileInfo::exists(work.filePath(alive + QStringLiteral("/job-x/image.fdb"))));
        EXPECT_TRUE(QFileInfo::exists(work.filePath(other + QStringLiteral("/job-x/image.fdb"))));
        EXPECT_TRUE(work.exists(QStringLiteral("ximo-companion-%1").arg(service.pid())));
        // True only when the service ended by itself with exit code 0.
        EXPECT_TRUE(service.stop());
    }
    // Its own folder is gone after the stop, and exactly the two other folders remain.
    EXPECT_EQ(work.entryList({QStringLiteral("ximo-companion-*")}, QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{alive, other}));
}

TEST_F(CompanionServiceTest, ReadsItsIniFileAndRefusesUnsafeOrMissingSettings) {
    const QString ini = path(QStringLiteral("companion.ini"));
    ASSERT_TRUE(writeFile(ini,
                          "[Companion]\nDataDir=data\nBackupDir=backup2\nPort=0\nIdleTimeoutSeconds=5\n"
                          "AllowedClients=127.0.0.1, 10.0.0.0/8\n"));
    {
        CompanionProcess service(path(QStringLiteral("companion.log")));
        ASSERT_TRUE(
            service.start({QStringLiteral("--config"), ini, QStringLiteral("--work-dir"), root_.path()}))
            << service.error().toStdString();
        const CompanionReply r =
            CompanionClient::requestDir(QStringLiteral("127.0.0.1"), service.port(), 5000);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.text, QFileInfo(path(QStringLiteral("data"))).canonicalFilePath() + QLatin1Char('/'));
        // backup2 being created shows the ini's BackupDir was used.
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("backup2"))).isDir());
    }
    {
        // Clients outside the allowed ones are not served.
        CompanionProcess service(path(QStringLiteral("companion2.log")));
        ASSERT_TRUE(
            service.start(baseArguments() << QStringLiteral("--allow") << QStringLiteral("10.1.2.0/24")))
            << service.error().toStdString();
        const CompanionReply r =
            CompanionClient::requestDir(QStringLiteral("127.0.0.1"), service.port(), 5000);
        EXPECT_FALSE(r.ok);
    }

    const QString looseFile = path(QStringLiteral("loose.password"));
    ASSERT_TRUE(writeFile(looseFile, "secret\n"));
    // Readable by group and others, which the password file must not be.
    ASSERT_TRUE(QFile::setPermissions(looseFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther));
    struct Case {
        QStringList arguments;
        QString message;
    };
    // Every case must end the service before it listens, with exit code 2 and its message in the
    // log; the first case gives no other arguments.
    const Case refused[] = {
        {{QStringLiteral("--data-dir"), path(QStringLiteral("missing"))}, QStringLiteral("数据目录不存在")},
        {baseArguments() << QStringLiteral("--firebird-server") << QStringLiteral("127.0.0.1/3050")
                         << QStringLiteral("--firebird-password-file") << looseFile,
         QStringLiteral("权限过宽")},
        {baseArguments() << QStringLiteral("--listen") << QStringLiteral("not-an-address"),
         QStringLiteral("监听地址无效")},
        {baseArguments() << QStringLiteral("--idle-timeout") << QStringLiteral("-1"),
         QStringLiteral("空闲超时无效")},
        {baseArguments() << QStringLiteral("--request-timeout") << QStringLiteral("0"),
         QStringLiteral("请求超时无效")},
        {baseArguments() << QStringLiteral("--max-connections") << QStringLiteral("0"),
         QStringLiteral("最大连接数无效")},
        {baseArguments() << QStringLiteral("--max-connections") << QStringLiteral("4")
                         << QStringLiteral("--max-connections-per-client") << QStringLiteral("5"),
         QStringLiteral("不能超过最大连接数")},
    };
    // QProcess truncates the log file by default, so each case reads only its own run.
    for (const Case& c : refused) {
        CompanionProcess service(path(QStringLiteral("refused.log")));
        EXPECT_FALSE(service.start(c.arguments)) << c.message.toStdString();
        // start() records the exit code only when the process ended; otherwise it stays -1.
        EXPECT_EQ(service.exitCode(), 2) << c.message.toStdString();
        EXPECT_TRUE(service.log().contains(c.message)) << service.log().toStdString();
    }
}

}  // namespace
