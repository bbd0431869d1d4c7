// The companion client against a scripted service on its own thread: what a faithful, a short, an
// oversized, a stalled and a refusing transfer give.

#include "data/companion_client.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <future>
#include <thread>

#include "companion_test_support.h"
#include "core/backup_stream.h"

namespace {

constexpr qint64 kChunk = companion_protocol::kChunkSize;

// How the scripted service misbehaves, if at all.
enum class Fault {
    None,
    CloseEarly,    // closes the connection after `cut` bytes of the stream
    ExtraAtEnd,    // sends the last chunk followed by surplus bytes
    ExtraInChunk,  // sends more than asked for in the first chunk
    StallAt,       // stops answering counts from `cut` on, keeping the connection open
    NoSizeLine,    // never answers the request
};

struct Script {
    QByteArray sizeLine;  // what the service answers to the request
    QByteArray stream;    // the data it serves from the announced offsets
    Fault fault = Fault::None;
    qint64 cut = 0;
};

// A one-connection service on 127.0.0.1, run with blocking sockets on a thread of its own, that records
// every line the client sends.
class ScriptedCompanion {
public:
    explicit ScriptedCompanion(Script script) : script_(std::move(script)) {
        serverTestApp();
        std::promise<quint16> port;
        auto portReady = port.get_future();
        thread_ = std::thread([this, &port] { run(port); });
        port_ = portReady.get();
    }
    ~ScriptedCompanion() {
        stop_ = true;
        thread_.join();
    }
    quint16 port() const { return port_; }
    QList<QByteArray> lines() const {
        QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    void run(std::promise<quint16>& port) {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port.set_value(server.serverPort());
        QTcpSocket* socket = nullptr;
        for (int i = 0; i < 200 && !stop_ && !socket; ++i)
            if (server.waitForNewConnection(50)) socket = server.nextPendingConnection();
        if (!socket) return;
        serve(*socket);
        if (socket->state() == QAbstractSocket::ConnectedState) socket->waitForBytesWritten(5000);
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(5000);
        delete socket;
    }

    // Reads one line; false when the client went away or the test is over.
    bool readLine(QTcpSocket& s, QByteArray& line) {
        while (!s.canReadLine()) {
            if (stop_ || s.state() != QAbstractSocket::ConnectedState) return false;
            s.waitForReadyRead(50);
        }
        line = s.readLine().trimmed();
        QMutexLocker lock(&mutex_);
        lines_ << line;
        return true;
    }

    void waitUntilClientLeaves(QTcpSocket& s) {
        QByteArray line;
        while (readLine(s, line) && line != "END") {
        }
    }

    void serve(QTcpSocket& s) {
        QByteArray line;
        if (!readLine(s, line)) return;
        if (script_.fault == Fault::NoSizeLine) return waitUntilClientLeaves(s);
        s.write(script_.sizeLine + "\r\n");
        bool first = true;
        while (readLine(s, line)) {
            if (line == "END") return;
            const qint64 offset = line.toLongLong();
            QByteArray chunk = script_.stream.mid(offset, kChunk);
            if (script_.fault == Fault::StallAt && offset >= script_.cut) return waitUntilClientLeaves(s);
            if (script_.fault == Fault::CloseEarly && offset + chunk.size() > script_.cut) {
                s.write(chunk.left(int(script_.cut - offset)));
                return;
            }
            if (script_.fault == Fault::ExtraAtEnd && offset + chunk.size() >= script_.stream.size())
                chunk += "surplus";
            if (script_.fault == Fault::ExtraInChunk && first)
                chunk = script_.stream.mid(offset, kChunk + 100);
            first = false;
            s.write(chunk);
            s.waitForBytesWritten(5000);
        }
    }

    Script script_;
    std::thread thread_;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable QMutex mutex_;
    QList<QByteArray> lines_;
};

// A backup stream of a little over three chunks of data that does not compress well.
QByteArray sampleData() {
    QByteArray data(3 * int(kChunk) + 12345, '\0');
    QRandomGenerator gen(42);
    for (char& c : data) c = char(gen.bounded(256));
    return data;
}

QByteArray backupStreamOf(QByteArray data) {
    EXPECT_TRUE(CompressStream(data));
    return data;
}

TEST(CompanionClient, DownloadsExactlyTheAnnouncedStreamAndEndsWithEnd) {
    const QByteArray data = sampleData();
    const QByteArray stream = backupStreamOf(data);
    ASSERT_GT(stream.size(), 3 * kChunk);
    ScriptedCompanion service({QByteArray::number(stream.size()), stream});

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QList<qint64> progress;
    const CompanionReply r = CompanionClient::downloadBackup(
        QStringLiteral("127.0.0.1"), service.port(), QStringLiteral("账套一"), out,
        [&](qint64 received, qint64 total) {
            EXPECT_EQ(total, stream.size());
            progress << received;
            return true;
        },
        5000, 5000);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.size, stream.size());
    EXPECT_EQ(out.data(), stream);
    QByteArray inflated = out.data();
    ASSERT_TRUE(DecompressStream(inflated));
    EXPECT_EQ(inflated, data);

    QList<QByteArray> expected{QStringLiteral("DBK账套一").toUtf8()};
    for (qint64 at = 0; at < stream.size(); at += kChunk) expected << QByteArray::number(at);
    expected << "END";
    EXPECT_EQ(service.lines(), expected);
    EXPECT_EQ(progress.size(), expected.size() - 2);
    EXPECT_EQ(progress.last(), stream.size());
}

// Every way a transfer can go wrong ends in an error, never in a short or padded backup; END is sent
// whenever the connection is still there.
TEST(CompanionClient, ReportsBrokenTransfersAsErrors) {
    const QByteArray stream = backupStreamOf(sampleData());
    const QByteArray size = QByteArray::number(stream.size());
    struct Case {
        const char* what;
        Script script;
        QString error;
        bool endReceived;
    };
    const Case cases[] = {
        {"connection closed mid-stream",
         {size, stream, Fault::CloseEarly, kChunk + 10},
         QStringLiteral("数据传输中断：已收到 %1 字节，应为 %2 字节。").arg(kChunk + 10).arg(stream.size()),
         false},
        {"surplus after the last chunk",
         {size, stream, Fault::ExtraAtEnd, 0},
         QStringLiteral("服务器发送的数据超过了声明的大小（%1 字节）。").arg(stream.size()),
         true},
        {"stall mid-stream",
         {size, stream, Fault::StallAt, 2 * kChunk},
         QStringLiteral("等待服务器应答超时。"),
         true},
        {"no answer to the request",
         {size, stream, Fault::NoSizeLine, 0},
         QStringLiteral("等待服务器应答超时。"),
         true},
        {"refusal line",
         {QStringLiteral("服务器上没有该账套：x").toUtf8(), stream, Fault::None, 0},
         QStringLiteral("服务器上没有该账套：x"),
         true},
        {"zero size", {"0", stream, Fault::None, 0}, QStringLiteral("服务器返回的备份大小无效：0"), true},
        {"negative size", {"-5", stream, Fault::None, 0}, QStringLiteral("-5"), true},
    };
    for (const Case& c : cases) {
        ScriptedCompanion service(c.script);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const CompanionReply r = CompanionClient::downloadBackup(QStringLiteral("127.0.0.1"), service.port(),
                                                                 QStringLiteral("x"), out, {}, 500, 500);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_EQ(service.lines().endsWith("END"), c.endReceived) << c.what;
    }

    // A chunk longer than asked shifts every later byte: the surplus is noticed, whichever check sees it.
    ScriptedCompanion padded({size, stream, Fault::ExtraInChunk, 0});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const CompanionReply r = CompanionClient::downloadBackup(QStringLiteral("127.0.0.1"), padded.port(),
                                                             QStringLiteral("x"), out, {}, 2000, 2000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("服务器发送的数据"))) << r.error.toStdString();
}

TEST(CompanionClient, CancelledDownloadStopsAndSendsEnd) {
    const QByteArray stream = backupStreamOf(sampleData());
    ScriptedCompanion service({QByteArray::number(stream.size()), stream});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const CompanionReply r = CompanionClient::downloadBackup(
        QStringLiteral("127.0.0.1"), service.port(), QStringLiteral("x"), out,
        [](qint64, qint64) { return false; }, 5000, 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("已取消下载。"));
    EXPECT_EQ(service.lines(), (QList<QByteArray>{"DBKx", "0", "END"}));
}

// A name that could end the request line early or leave the data folder is never sent.
TEST(CompanionClient, RefusesUnsafeNamesBeforeConnecting) {
    ScriptedCompanion service({"1", "x"});
    for (const QString& name : {QStringLiteral("a\r\nEND"), QStringLiteral("../x"), QStringLiteral("a/b"),
                                QStringLiteral("   "), QString(QChar(0))}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const CompanionReply d =
            CompanionClient::downloadBackup(QStringLiteral("127.0.0.1"), service.port(), name, out);
        EXPECT_FALSE(d.ok);
        EXPECT_TRUE(d.error.startsWith(QStringLiteral("账套名称无效"))) << d.error.toStdString();
        const CompanionReply b =
            CompanionClient::requestBackup(QStringLiteral("127.0.0.1"), service.port(), name);
        EXPECT_FALSE(b.ok);
        EXPECT_TRUE(b.error.startsWith(QStringLiteral("账套名称无效"))) << b.error.toStdString();
    }
    EXPECT_TRUE(service.lines().isEmpty());
}

TEST(CompanionClient, DirFailsWithinItsTimeout) {
    {
        ScriptedCompanion silent({"", "", Fault::NoSizeLine, 0});
        const CompanionReply r = CompanionClient::requestDir(QStringLiteral("127.0.0.1"), silent.port(), 300);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("等待服务器应答超时。"));
    }
    // Nobody listens on a port just given up.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const CompanionReply r = CompanionClient::requestDir(QStringLiteral("127.0.0.1"), port, 2000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("连接服务器 127.0.0.1:%1 失败").arg(port)))
        << r.error.toStdString();
}

}  // namespace
