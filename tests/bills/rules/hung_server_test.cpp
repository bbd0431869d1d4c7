// A database server that stops answering (its process stopped with SIGSTOP, as a hung host or a
// dropped link leaves it) at every moment of a list refresh, a bill save and an approval: the
// workstation answers within the server-call deadline plus 2 s with one message and stays up; after
// SIGCONT nothing is half-written, a transaction cut before its commit has written nothing, and the
// next action works on a new connection. A relay between the workstation and the server stops the
// server just before it passes on the chosen request of the action.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>

#include "bills/rules/bill_store.h"
#include "core/sys_options.h"
#include "core/sysset_ini.h"
#include "data/fb/call_deadline.h"
#include "posting_fixture.h"
#include "support/firebird_server.h"
#include "support/stalling_proxy.h"

using posting_db::addBill;
using posting_db::setStock;

namespace {

constexpr std::chrono::milliseconds kDeadline{1000};
// What the issue allows beyond the deadline for the workstation to answer.
constexpr qint64 kAnswerWithinMs = kDeadline.count() + 2000;
const QString kSet = QStringLiteral("门店");

class HungServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new FirebirdTestServer;
        if (!server_->start()) {
            setupError_ = server_->error();
            return;
        }
        setupError_ = template_copy::copyDatabase(template_copy::templatePath(), file());
        if (!setupError_.isEmpty()) return;
        proxy_ = new StallingProxy;
        if (!proxy_->start(server_->port())) setupError_ = QStringLiteral("the relay does not start");
    }
    static void TearDownTestSuite() {
        delete proxy_;
        delete server_;
        proxy_ = nullptr;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(setupError_.isEmpty()) << setupError_.toStdString();
        ASSERT_TRUE(appDir_.isValid());
        fb::setServerCallDeadline(kDeadline);
        // The workstation reaches the server through the relay.
        session_.setAppPath(appDir_.path());
        for (const auto& [section, key, value] :
             {std::tuple{"SysSet", "DBType", QStringLiteral("929")},
              std::tuple{"Servercfg", "ServerIP", QStringLiteral("127.0.0.1")},
              std::tuple{"Servercfg", "ServerPort", QString::number(proxy_->port())},
              std::tuple{"Servercfg", "LoginNetName", server_->user()},
              std::tuple{"Servercfg", "PWD", SysOptions::encodePassword(server_->password())}})
            ASSERT_TRUE(SysSetIni::writeValue(session_.sysSetPath(), QString::fromLatin1(section),
                                              QString::fromLatin1(key), value));
        session_.DBType = kDBTypeNetwork;
        session_.ServerDir = server_->dataDir() + QLatin1Char('/');
        session_.CurDBName = kSet;
        session_.CurUserName = QStringLiteral("张三");
        dm_ = std::make_unique<Tdm>(session_);
        ASSERT_NO_THROW(dm_->ConnToNetFireBird());
        prompts_.clear();
    }

    void TearDown() override {
        proxy_->stopAt(0, {});
        server_->resume();
        dm_.reset();
        fb::setServerCallDeadline(std::chrono::seconds(30));
    }

    static QString file() { return server_->dataDir() + QLatin1Char('/') + kSet + QStringLiteral(".FDB"); }

    // A connection straight to the server, as another workstation has.
    static fb::Connection direct() {
        fb::ConnectParams p;
        p.database = server_->remotePath(file());
        p.user = server_->user();
        p.password = server_->password();
        return fb::Connection(p);
    }

    // Every case starts on a new connection, as the first action after a start or a cut does (the
    // statements a connection has prepared once are not prepared again).
    void freshConnection() {
        dm_->disconnect();
        dm_->ConnToNetFireBird();
    }

    // The number of requests the action sends to the server when nothing goes wrong.
    int requestsOf(const std::function<void()>& action) {
        freshConnection();
        proxy_->stopAt(0, {});
        action();
        const int pieces = proxy_->piecesSeen();
        prompts_.clear();
        return pieces;
    }

    struct Outcome {
        bool stopped = false;
        qint64 elapsedMs = 0;
    };
    // Runs the action with the server stopped just before its request number `piece` reaches it;
    // the server answers again afterwards and has rolled back what the cut connection left open.
    Outcome runStoppedAt(int piece, const std::function<void()>& action) {
        freshConnection();
        std::atomic<bool> stopped{false};
        proxy_->stopAt(piece, [&] { stopped = server_->suspend(); });
        QElapsedTimer timer;
        timer.start();
        action();
        const qint64 elapsed = timer.elapsed();
        proxy_->stopAt(0, {});
        server_->resume();
        // The server notices the closed connection and rolls its transaction back.
        QThread::msleep(100);
        return Outcome{stopped.load(), elapsed};
    }

    // Every request of an action up to kMaxCases of them, spread over the whole action.
    static QVector<int> piecesToStopAt(int requests) {
        constexpr int kMaxCases = 12;
        QVector<int> pieces;
        for (int i = 0; i < qMin(requests, kMaxCases); ++i) {
            const int piece = requests <= kMaxCases ? i + 1 : 1 + i * (requests - 1) / (kMaxCases - 1);
            if (pieces.isEmpty() || pieces.last() != piece) pieces << piece;
        }
        return pieces;
    }

    // A cut action told the operator once, as an error about the server.
    void expectOneServerMessage() {
        ASSERT_EQ(prompts_.calls().size(), 1) << prompts_.transcript().join('\n').toStdString();
        EXPECT_EQ(prompts_.calls().first().kind, RecordingPrompter::Kind::Error)
            << prompts_.transcript().join('\n').toStdString();
        EXPECT_TRUE(prompts_.calls().first().text.contains(QStringLiteral("服务器")))
            << prompts_.calls().first().text.toStdString();
    }

    static inline FirebirdTestServer* server_ = nullptr;
    static inline StallingProxy* proxy_ = nullptr;
    static inline QString setupError_;

    QTemporaryDir appDir_;
    SessionState session_;
    ScriptedPrompter prompts_;
    ScopedPrompter scope_{prompts_};
    std::unique_ptr<Tdm> dm_;
};

BillHeader receiptHeader() {
    BillHeader h;
    h.kind = BillKind::Receipt;
    h.dDate = QDate(2025, 3, 14);
    h.ckName = posting_db::kWarehouse;
    h.cusCode = QStringLiteral("K00001");
    h.cusName = QStringLiteral("供货商");
    h.billMan = QStringLiteral("张三");
    h.billMoney = dec("60");
    h.billQty = dec("6");
    h.ysMoney = dec("60");
    return h;
}

QVector<BillLine> receiptLines() {
    QVector<BillLine> lines;
    for (int i = 1; i <= 3; ++i) {
        BillLine l;
        l.sh = i;
        l.spCode = QStringLiteral("S%1").arg(i);
        l.spName = QStringLiteral("商品%1").arg(i);
        l.spQty = Decimal::fromInt(i);
        l.spPrice = dec("10");
        l.jk = Decimal::fromInt(1);
        l.jkPrice = dec("10");
        l.spMoney = Decimal::fromInt(10 * i);
        lines << l;
    }
    return lines;
}

TEST_F(HungServerTest, AListRefreshAnswersWithinTheDeadlineAndTheNextRefreshWorks) {
    DataSet list;
    list.setSource(QStringLiteral("SELECT BILLCODE, BILLTYPE FROM BUSBILL ORDER BY BILLCODE"), {});
    const int requests = requestsOf([&] { dm_->PageQuery(list, 0); });
    ASSERT_GT(requests, 0);
    for (const int piece : piecesToStopAt(requests)) {
        SCOPED_TRACE(QStringLiteral("server stopped at request %1 of %2").arg(piece).arg(requests).toStdString());
        prompts_.clear();
        const Outcome o = runStoppedAt(piece, [&] { dm_->PageQuery(list, 0); });
        ASSERT_TRUE(o.stopped);
        EXPECT_LT(o.elapsedMs, kAnswerWithinMs);
        expectOneServerMessage();

        prompts_.clear();
        dm_->PageQuery(list, 0);
        EXPECT_TRUE(prompts_.calls().isEmpty()) << prompts_.transcript().join('\n').toStdString();
        EXPECT_GE(list.columnCount(), 2);
    }
}

TEST_F(HungServerTest, ABillSaveCutAnywhereLeavesTheWholeBillOrNothing) {
    fb::Connection other = direct();
    const auto billsNow = [&] { return other.query(QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).value(0, 0).toInt(); };
    const auto linesNow = [&] { return other.query(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")).value(0, 0).toInt(); };
    const auto save = [&] {
        BillHeader h = receiptHeader();
        try {
            BillStore(*dm_).insertBill(h, receiptLines());
        } catch (const std::exception& e) {
            // The editor shows this failure; here it is the one message.
            ShowError(QStringLiteral("保存单据失败。") + QString::fromUtf8(e.what()));
        }
    };
    const int requests = requestsOf(save);
    ASSERT_GT(requests, 2);
    for (const int piece : piecesToStopAt(requests)) {
        SCOPED_TRACE(QStringLiteral("server stopped at request %1 of %2").arg(piece).arg(requests).toStdString());
        const int bills = billsNow();
        const int lines = linesNow();
        prompts_.clear();
        const Outcome o = runStoppedAt(piece, save);
        ASSERT_TRUE(o.stopped);
        EXPECT_LT(o.elapsedMs, kAnswerWithinMs);
        const bool told = !prompts_.calls().isEmpty();
        if (told) expectOneServerMessage();
        // All or nothing: a cut reported before the commit went out stored nothing; one whose
        // commit had been sent may have committed the whole bill.
        const int newBills = billsNow() - bills;
        EXPECT_TRUE(newBills == 0 || newBills == 1) << newBills;
        EXPECT_EQ(linesNow() - lines, 3 * newBills);
        if (piece < requests - 1) EXPECT_EQ(newBills, told ? 0 : 1);

        // The next save works on a new connection.
        prompts_.clear();
        const int before = billsNow();
        save();
        EXPECT_TRUE(prompts_.calls().isEmpty()) << prompts_.transcript().join('\n').toStdString();
        EXPECT_EQ(billsNow(), before + 1);
    }
}

TEST_F(HungServerTest, AnApprovalCutAnywhereMovesStockExactlyWithItsHeader) {
    fb::Connection other = direct();
    const QString code = QStringLiteral("RK.HUNG");
    const auto reset = [&] {
        fb::Transaction tx(other);
        tx.execute(QStringLiteral("DELETE FROM BUSBILL_2 WHERE BILLCODE=:c"), {{QStringLiteral("c"), code}});
        tx.execute(QStringLiteral("DELETE FROM BUSBILL WHERE BILLCODE=:c"), {{QStringLiteral("c"), code}});
        addBill(tx, code, QStringLiteral("RK"),
                {{"G1", dec("5"), dec("2"), dec("10")}, {"G2", dec("7"), dec("3"), dec("21")}, {"G3", dec("1"), dec("4"), dec("4")}});
        setStock(tx, QStringLiteral("G1"), dec("10"), dec("2"));
        setStock(tx, QStringLiteral("G2"), dec("10"), dec("3"));
        tx.execute(QStringLiteral("DELETE FROM STOCKINFO WHERE SPCODE='G3'"));
        tx.commit();
    };
    const auto approve = [&] { StockPosting(*dm_).approveFromEditor(code); };
    reset();
    const int requests = requestsOf(approve);
    ASSERT_GT(requests, 2);
    for (const int piece : piecesToStopAt(requests)) {
        SCOPED_TRACE(QStringLiteral("server stopped at request %1 of %2").arg(piece).arg(requests).toStdString());
        reset();
        prompts_.clear();
        const Outcome o = runStoppedAt(piece, approve);
        ASSERT_TRUE(o.stopped);
        EXPECT_LT(o.elapsedMs, kAnswerWithinMs);
        ASSERT_EQ(prompts_.calls().size(), 1) << prompts_.transcript().join('\n').toStdString();
        // The editor shows a failure as a warning or an error, a success as information.
        const bool failed = prompts_.calls().first().kind != RecordingPrompter::Kind::Info;

        const auto h = posting_db::header(other, code);
        ASSERT_TRUE(h.has_value());
        const auto rows = posting_db::stock(other);
        if (h->isSh) {
            EXPECT_EQ(rows.at(QStringLiteral("G1")).qty, dec("15"));
            EXPECT_EQ(rows.at(QStringLiteral("G2")).qty, dec("17"));
            EXPECT_EQ(rows.at(QStringLiteral("G3")).qty, dec("1"));
        } else {
            EXPECT_TRUE(failed) << prompts_.transcript().join('\n').toStdString();
            EXPECT_EQ(rows.at(QStringLiteral("G1")).qty, dec("10"));
            EXPECT_EQ(rows.at(QStringLiteral("G2")).qty, dec("10"));
            EXPECT_EQ(rows.count(QStringLiteral("G3")), 0u);
        }
        if (piece < requests - 1) EXPECT_FALSE(h->isSh);

        // The next approval (or the un-approval of a bill that did get approved) works.
        prompts_.clear();
        if (h->isSh)
            EXPECT_EQ(StockPosting(*dm_).post(code, PostingDirection::Unapprove, StockPosting::Entry::Editor),
                      StockPosting::Result::Posted);
        else
            EXPECT_EQ(StockPosting(*dm_).approveFromEditor(code), StockPosting::Result::Posted);
        EXPECT_EQ(prompts_.calls().size(), 1);
        EXPECT_EQ(prompts_.calls().first().kind, RecordingPrompter::Kind::Info) << prompts_.transcript().join('\n').toStdString();
    }
}

TEST_F(HungServerTest, AStoppedServerRefusesANewConnectionWithinTheDeadline) {
    dm_->disconnect();
    fb::ConnectParams params;
    params.database = server_->remotePath(file());
    params.user = server_->user();
    params.password = server_->password();
    ASSERT_TRUE(server_->suspend());
    QElapsedTimer timer;
    timer.start();
    try {
        fb::Connection con(params);
        ADD_FAILURE() << "attached to a stopped server";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isServerTimeout()) << e.message().toStdString();
        EXPECT_TRUE(e.isConnectionLost());
    }
    EXPECT_LT(timer.elapsed(), kAnswerWithinMs);
    ASSERT_TRUE(server_->resume());
}

}  // namespace
