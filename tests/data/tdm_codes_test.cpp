// Bill codes and master codes: daily sequences, the text rules kept from the stored codes, counting
// past 99 999, and saving under a fresh code when two workstations computed the same one.

#include <QDate>
#include <QDateTime>

#include "data/fb/error.h"
#include "data/fb/transaction.h"
#include "tdm_test_support.h"

namespace {

// Fixed day read by the fixture clock and by the second workstation in the clash test, so every
// expected bill code carries the date part 20250506.
const QDate kMay6(2025, 5, 6);

// Fixture that pins the data module's clock to 10:00 on kMay6 so the daily part of bill codes is
// stable. It adds helpers that insert raw rows and that ask for the next CK. bill code or S goods
// code.
class TdmCodes : public TdmFixture {
protected:
    void SetUp() override {
        TdmFixture::SetUp();
        // Runs after the base SetUp on the same dm_, and every code requested in these tests reads
        // this clock.
        dm_->setClock([] { return QDateTime(kMay6, QTime(10, 0)); });
    }

    // Fills only BILLCODE and BILLTYPE. The default type CK matches the CK. header that issueCode
    // asks for.
    void addBill(const QString& code, const QString& type = QStringLiteral("CK")) {
        exec(QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLTYPE) VALUES (:c, :t)"),
             {{QStringLiteral("c"), code}, {QStringLiteral("t"), type}});
    }
    void addGoods(const QString& code) {
        // The :c parameter is bound twice, so SPNAME gets the same text as SPCODE.
        exec(QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME) VALUES (:c, :c)"), {{QStringLiteral("c"), code}});
    }
    QString issueCode() { return dm_->GetBillCode(QStringLiteral("BUSBILL"), QStringLiteral("BillCode"), QStringLiteral("CK.")); }
    QString goodsCode() { return dm_->GetAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S")); }
};

// With nothing stored, the day's sequence starts at 00001: header, yyyyMMdd, a dash, then five
// digits.
TEST_F(TdmCodes, BillCodesRunPerHeaderAndDay) {
    EXPECT_EQ(issueCode(), QStringLiteral("CK.20250506-00001"));

    // Earlier days do not count for today.
    for (const char* c : {"CK.20250505-00001", "CK.20250505-00002", "CK.20250505-00017"}) addBill(QString::fromLatin1(c));
    // Three rows exist for 2025-05-05, but today's sequence is still empty, so it restarts at
    // 00001.
    EXPECT_EQ(issueCode(), QStringLiteral("CK.20250506-00001"));
    // Passing a date selects that day's sequence. The highest number stored for 20250505 is 00017,
    // so the next one is 00018.
    EXPECT_EQ(dm_->GetBillCode(QStringLiteral("BUSBILL"), QStringLiteral("BILLCODE"), QStringLiteral("CK."), QDate(2025, 5, 5)),
              QStringLiteral("CK.20250505-00018"));

    addBill(QStringLiteral("CK.20250506-00001"));
    addBill(QStringLiteral("CK.20250506-00002"));
    // 00001 and 00002 are stored for today, so the next is 00003.
    EXPECT_EQ(issueCode(), QStringLiteral("CK.20250506-00003"));
    // 3 header characters + 8 date digits + 1 dash + 5 digits = 17.
    EXPECT_EQ(issueCode().size(), 17);
    // Receipt bills keep their own sequence.
    EXPECT_EQ(dm_->GetBillCode(QStringLiteral("BUSBILL"), QStringLiteral("BILLCODE"), QStringLiteral("RK.")),
              QStringLiteral("RK.20250506-00001"));
    // ReceiptBill gives the same code as the explicit RK. call above.
    EXPECT_EQ(dm_->nextCode(CodeKind::ReceiptBill), QStringLiteral("RK.20250506-00001"));

    // Any empty argument gives no code.
    EXPECT_EQ(dm_->GetBillCode(QStringLiteral(" "), QStringLiteral("BILLCODE"), QStringLiteral("CK.")), QString());
    // The table name on the line above is a single space, so blank is judged after trimming. Here
    // the column is a null QString.
    EXPECT_EQ(dm_->GetBillCode(QStringLiteral("BUSBILL"), QString(), QStringLiteral("CK.")), QString());
    // A header of two spaces also counts as empty.
    EXPECT_EQ(dm_->GetBillCode(QStringLiteral("BUSBILL"), QStringLiteral("BILLCODE"), QStringLiteral("  ")), QString());
}

// Sequence numbers are not capped at five digits. After 99999 the number widens to six.
TEST_F(TdmCodes, BillNumbersKeepCountingPastFiveDigits) {
    addBill(QStringLiteral("CK.20250506-99998"));
    addBill(QStringLiteral("CK.20250506-99999"));
    // 99999 + 1 = 100000, written in full rather than wrapped or cut.
    EXPECT_EQ(issueCode(), QStringLiteral("CK.20250506-100000"));
    addBill(QStringLiteral("CK.20250506-100000"));
    // As text "-99999" still sorts above "-100000"; the count must not fall back.
    EXPECT_EQ(issueCode(), QStringLiteral("CK.20250506-100001"));
    // With 100000 and 100001 stored, the next is 100002. The day's maximum is taken as a number,
    // not as text.
    addBill(QStringLiteral("CK.20250506-100001"));
    EXPECT_EQ(issueCode(), QStringLiteral("CK.20250506-100002"));
}

// A stored code for today whose tail is not a number makes GetBillCode throw fb::Error rather than
// skip that row.
TEST_F(TdmCodes, ABillMaximumWithoutANumberFailsWithAnError) {
    addBill(QStringLiteral("CK.20250506-00004"));
    // As text, ABCDE sorts above 00004, so this row is the day's maximum.
    addBill(QStringLiteral("CK.20250506-ABCDE"));
    EXPECT_THROW(issueCode(), fb::Error);
    EXPECT_TRUE(prompts_.calls().isEmpty());  // the calling page reports it
}

// Each case empties ZLSPINFO, stores its codes and expects the next S code.
TEST_F(TdmCodes, MasterCodes) {
    struct Case {
        const char* name;
        QStringList stored;
        QString next;
    };
    // Expected values follow the numeric maximum of the S codes. S9 sorts above S12 as text, yet
    // 12 + 1 gives S00013, padded to five digits. S0000005 is only 5, so S99998 + 1 gives S99999.
    const Case cases[] = {
        {"none yet", {}, QStringLiteral("S00001")},
        {"nine and ten", {QStringLiteral("S00009"), QStringLiteral("S00010")}, QStringLiteral("S00011")},
        {"other headers ignored", {QStringLiteral("K00077"), QStringLiteral("S00002")}, QStringLiteral("S00003")},
        {"past five digits", {QStringLiteral("S99999"), QStringLiteral("S100000")}, QStringLiteral("S100001")},
        {"at the limit", {QStringLiteral("S99999")}, QStringLiteral("S100000")},
        {"short code above the text maximum", {QStringLiteral("S9"), QStringLiteral("S12")}, QStringLiteral("S00013")},
        {"text maximum with seven digits", {QStringLiteral("S00001"), QStringLiteral("S1234567")}, QStringLiteral("S1234568")},
        {"long code of leading zeros", {QStringLiteral("S99998"), QStringLiteral("S0000005")}, QStringLiteral("S99999")},
    };
    for (const Case& c : cases) {
        // Clears the previous case's rows so each case sees only its own codes.
        exec(QStringLiteral("DELETE FROM ZLSPINFO"));
        for (const QString& code : c.stored) addGoods(code);
        EXPECT_EQ(goodsCode(), c.next) << c.name;
    }
    EXPECT_TRUE(prompts_.calls().isEmpty());
    // With nothing stored under those kinds, trading units (header K) and employees (header E)
    // each start at 00001.
    EXPECT_EQ(dm_->nextCode(CodeKind::TradingUnit), QStringLiteral("K00001"));
    EXPECT_EQ(dm_->nextCode(CodeKind::Employee), QStringLiteral("E00001"));
}

// SP001 carries the header S, but its tail P001 is no number. Unlike the bill case, GetAutoCode
// returns empty and shows one Info prompt instead of throwing.
TEST_F(TdmCodes, AHandTypedMaximumStopsTheAutomaticCodeWithAMessage) {
    addGoods(QStringLiteral("SP001"));
    EXPECT_EQ(goodsCode(), QString());
    ASSERT_EQ(prompts_.calls().size(), 1);
    EXPECT_EQ(prompts_.calls()[0].kind, ScriptedPrompter::Kind::Info);
    EXPECT_EQ(prompts_.calls()[0].caption, QStringLiteral("友情提示"));
    EXPECT_EQ(prompts_.calls()[0].text, QStringLiteral("获取自动编码规则失效，请去掉自动编码选项并手工输入编码即可。"));

    // A failing database is reported the same way.
    prompts_.clear();
    // A table that does not exist makes the lookup fail. The result is empty and the same single
    // message appears.
    EXPECT_EQ(dm_->GetAutoCode(QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("SPCODE"), QStringLiteral("S")), QString());
    EXPECT_EQ(prompts_.texts(), QStringList{QStringLiteral("获取自动编码规则失效，请去掉自动编码选项并手工输入编码即可。")});
}

// Two workstations compute the same code before either saves: both saves succeed, the second under
// the next code.
TEST_F(TdmCodes, TwoSavesOfTheSameComputedCodeBothSucceed) {
    // A second Tdm on the same session acts as another workstation. It needs its own clock and its
    // own explicit connection.
    Tdm second(session_);
    second.setClock([] { return QDateTime(kMay6, QTime(10, 0)); });
    second.ConnToLocalFireBird();

    // Both compute before either saves, so both hold CK.20250506-00001.
    const QString first = dm_->nextCode(CodeKind::IssueBill);
    const QString other = second.nextCode(CodeKind::IssueBill);
    ASSERT_EQ(first, other);

    int secondTries = 0;
    // Factory for the save step. The returned lambda writes a header and one line under the given
    // code, and counts its runs when given a counter; nullptr means no counting.
    auto insertBill = [](int* tries) {
        return [tries](fb::Transaction& tx, const QString& code) {
            if (tries) ++*tries;
            tx.execute(QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLTYPE) VALUES (:c, 'CK')"), {{QStringLiteral("c"), code}});
            tx.execute(QStringLiteral("INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE) VALUES (:c, 1, 'S00001')"),
                       {{QStringLiteral("c"), code}});
        };
    };
    EXPECT_EQ(dm_->insertWithFreshCode(CodeKind::IssueBill, insertBill(nullptr), first), QStringLiteral("CK.20250506-00001"));
    // The second save clashes on BILLCODE. It is retried under 00002 and returns the code it
    // finally used.
    EXPECT_EQ(second.insertWithFreshCode(CodeKind::IssueBill, insertBill(&secondTries), other),
              QStringLiteral("CK.20250506-00002"));
    // One clashing try plus one successful try.
    EXPECT_EQ(secondTries, 2);
    // Two headers in all: the clashing try added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSBILL")), 2);
    // The failed try left no line behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")), 2);

    // Master codes the same way.
    const QString g1 = dm_->nextCode(CodeKind::Goods);
    const QString g2 = second.nextCode(CodeKind::Goods);
    ASSERT_EQ(g1, g2);
    auto insertGoods = [](fb::Transaction& tx, const QString& code) {
        tx.execute(QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME) VALUES (:c, '甲')"), {{QStringLiteral("c"), code}});
    };
    EXPECT_EQ(dm_->insertWithFreshCode(CodeKind::Goods, insertGoods, g1), QStringLiteral("S00001"));
    // S00001 is taken by the first save, so the clash moves this one to S00002.
    EXPECT_EQ(second.insertWithFreshCode(CodeKind::Goods, insertGoods, g2), QStringLiteral("S00002"));
    // Without a code of its own the helper computes one.
    EXPECT_EQ(second.insertWithFreshCode(CodeKind::Goods, insertGoods), QStringLiteral("S00003"));
}

// Retries happen only for a clash on the code being assigned, and at most Tdm::kMaxCodeTries
// times.
TEST_F(TdmCodes, OnlyAClashOnTheCodeIsRetriedAndRetriesAreBounded) {
    addBill(QStringLiteral("CK.20250506-00001"));
    // A line row stored under an unrelated code. Inserting it again clashes in BUSBILL_2 rather
    // than on the bill code.
    exec(QStringLiteral("INSERT INTO BUSBILL_2 (BILLCODE, SH) VALUES ('CK.20250101-00001', 1)"));

    // A clash on another table's key is the caller's fault: no retry.
    int tries = 0;
    // The step ignores the code it is given and repeats the existing line. It throws after a
    // single run.
    EXPECT_THROW(dm_->insertWithFreshCode(CodeKind::IssueBill,
                                          [&](fb::Transaction& tx, const QString&) {
                                              ++tries;
                                              tx.execute(QStringLiteral("INSERT INTO BUSBILL_2 (BILLCODE, SH) VALUES "
                                                                        "('CK.20250101-00001', 1)"));
                                          }),
                 fb::Error);
    EXPECT_EQ(tries, 1);

    // A code that clashes whatever number comes next gives up after a bounded number of tries.
    tries = 0;
    // The step always inserts the already stored CK.20250506-00001, so each fresh code still
    // clashes. It runs exactly kMaxCodeTries times, then throws.
    EXPECT_THROW(dm_->insertWithFreshCode(CodeKind::IssueBill,
                                          [&](fb::Transaction& tx, const QString&) {
                                              ++tries;
                                              tx.execute(QStringLiteral("INSERT INTO BUSBILL (BILLCODE) VALUES "
                                                                        "('CK.20250506-00001')"));
                                          }),
                 fb::Error);
    EXPECT_EQ(tries, Tdm::kMaxCodeTries);

    // No master code: nothing is saved and the message was shown once.
    addGoods(QStringLiteral("SP001"));
    prompts_.clear();
    tries = 0;
    EXPECT_EQ(dm_->insertWithFreshCode(CodeKind::Goods, [&](fb::Transaction&, const QString&) { ++tries; }), QString());
    EXPECT_EQ(tries, 0);
    EXPECT_EQ(prompts_.calls().size(), 1);
}

}  // namespace
