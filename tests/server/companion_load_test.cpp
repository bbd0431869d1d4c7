// The companion service under a crowd of hostile clients on loopback, against a real Firebird server:
// 500 connections at once (silent ones, ones dripping a byte a second, ones flooding pipelined
// requests, and a DBK client that sends counts without reading) while a well-behaved workstation keeps
// asking for the data folder. Bounded: one attack of a few seconds.

#include <unistd.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "companion_firebird_fixture.h"
#include "data/companion_client.h"

namespace {

using CompanionLoadTest = CompanionFirebirdTest;
using Sockets = std::vector<std::unique_ptr<QTcpSocket>>;

constexpr int kSilent = 200;
constexpr int kDripping = 200;
constexpr int kFlooding = 99;
constexpr int kFloodRequests = 200;
constexpr qint64 kAttackMs = 6000;
constexpr qint64 kProbeEveryMs = 250;
// A starved workstation waits until the attack ends; an answered one within a few round trips of a
// machine that also runs other tests.
constexpr qint64 kAnswerWithinMs = 3000;
// The service's peak resident memory while it is attacked (it needs about 15 MiB idle).
constexpr qint64 kMemoryBoundKiB = 64 * 1024;

// Clients that read nothing: their sockets take no more than a byte from the kernel, so that what the
// service sends piles up where a client that does not read leaves it.
void openClients(Sockets& into, int count, quint16 port) {
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->setReadBufferSize(1);
        s->connectToHost(QStringLiteral("127.0.0.1"), port);
        into.push_back(std::move(s));
    }
}

int connectedCount(const Sockets& sockets) {
    return int(std::count_if(sockets.begin(), sockets.end(),
                             [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; }));
}

TEST_F(CompanionLoadTest, AWorkstationIsAnsweredWithinSecondsWhileHostileClientsCrowdTheService) {
    CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(serviceArguments(firebird_->passwordFile())
                              << QStringLiteral("--max-connections") << QStringLiteral("1000")
                              << QStringLiteral("--max-connections-per-client") << QStringLiteral("1000")
                              << QStringLiteral("--idle-timeout") << QStringLiteral("4")
                              << QStringLiteral("--request-timeout") << QStringLiteral("3")))
        << service.error().toStdString();
    const quint16 port = service.port();

    // The abuser asks for the account set first (its snapshot takes a moment); once the size is
    // announced it sends the count 0 ten thousand times and reads nothing more.
    QTcpSocket dbk;
    dbk.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(dbk.waitForConnected(5000));
    dbk.write(QByteArray("DBK") + kServedAccountSet.toUtf8() + "\r\n");
    QElapsedTimer snapshot;
    snapshot.start();
    while (!dbk.canReadLine() && snapshot.elapsed() < 120000) dbk.waitForReadyRead(100);
    const QByteArray sizeLine = dbk.readLine().trimmed();
    ASSERT_GT(sizeLine.toLongLong(), 0) << sizeLine.toStdString() << "\n" << service.log().toStdString();
    dbk.setReadBufferSize(1);
    dbk.write(QByteArray("0\r\n").repeated(10000));
    dbk.waitForBytesWritten(5000);

    Sockets silent, dripping, flooding;
    openClients(silent, kSilent, port);
    openClients(dripping, kDripping, port);
    openClients(flooding, kFlooding, port);
    QElapsedTimer connecting;
    connecting.start();
    const int all = kSilent + kDripping + kFlooding;
    const auto connected = [&] {
        return connectedCount(silent) + connectedCount(dripping) + connectedCount(flooding);
    };
    while (connected() < all && connecting.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(connected(), all);

    const qint64 cpuBefore = service.cpuTicks();
    // Each flooding client pipelines a few hundred requests: answering them is real work (some
    // 15 µs each), so their number is kept small enough for the processor bound below to be
    // about the clients that wait.
    for (auto& s : flooding) s->write(QByteArray("dir\r\n").repeated(kFloodRequests));

    QElapsedTimer attack;
    attack.start();
    qint64 nextDrip = 0, nextProbe = 0, slowest = 0;
    int probes = 0;
    QStringList failures;
    while (attack.elapsed() < kAttackMs) {
        if (attack.elapsed() >= nextDrip) {
            for (auto& s : dripping)
                if (s->state() == QAbstractSocket::ConnectedState) s->write("d");
            nextDrip += 1000;
        }
        if (attack.elapsed() >= nextProbe) {
            QElapsedTimer answered;
            answered.start();
            const CompanionReply r =
                CompanionClient::requestDir(QStringLiteral("127.0.0.1"), port, int(kAnswerWithinMs));
            slowest = std::max(slowest, answered.elapsed());
            if (!r.ok) failures << r.error;
            ++probes;
            nextProbe += kProbeEveryMs;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const qint64 cpuTicks = service.cpuTicks() - cpuBefore;
    const qint64 peakKiB = service.statusKiB("VmHWM");

    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(probes, int(kAttackMs / kAnswerWithinMs));
    EXPECT_LT(slowest, kAnswerWithinMs);
    EXPECT_GT(peakKiB, 0);
    EXPECT_LT(peakKiB, kMemoryBoundKiB);
    // Each dripping client is dropped at its request deadline (3 s), each silent one at the idle time
    // (4 s), however long the attack goes on.
    EXPECT_EQ(connectedCount(dripping), 0);
    EXPECT_EQ(connectedCount(silent), 0);
    // Waiting clients cost no processor time: the answers to the flood and the probes, and otherwise
    // well under half of one core over the attack.
    EXPECT_LT(cpuTicks, ::sysconf(_SC_CLK_TCK) * kAttackMs / 1000 / 2);
    std::cout << "slowest dir " << slowest << " ms over " << probes << " probes; service peak "
              << peakKiB / 1024 << " MiB; cpu " << cpuTicks << " ticks in " << kAttackMs << " ms\n";
}

}  // namespace
