// Batch settling and unsettling from the bill lists: only approved bills of the current page, as
// they are stored now, change; money only, never stock.

#include <QAction>
#include <QRadioButton>

#include "bill_list_fixture.h"
#include "bills/bill_list_issue_page.h"
#include "bills/bill_list_receipt_page.h"
#include "framework/grid_pager.h"

namespace {

const char* kIssueSettle =
    "系统询问: 是否要执行批量结算？\r\n提示：只有审核了的单据才会列入批量结算中，\r\n"
    "没审核的单据将会跳过批量结算操作。结算后，已收款金额等于应收款金额";
const char* kIssueUnsettle =
    "系统询问: 是否要执行批量反结算？\r\n提示：只有审核了的单据才会列入批量反结算中，\r\n"
    "没审核的单据将会跳过批量反结算操作。反结算后，已收款金额等于 0";
const char* kReceiptSettle =
    "系统询问: 是否要执行批量结算？\r\n提示：只有审核了的单据才会列入批量结算中，\r\n"
    "没审核的单据将会跳过批量结算操作。结算后，已付款金额等于应付款金额";

class BatchSettlement : public BillListFixture {
protected:
    void SetUp() override {
        BillListFixture::SetUp();
        session_.iPageSize = 3;
        // Newest first: the page holds 05-14, 05-13 and 05-12; 05-11 is on page 2.
        addBills({
            // Unapproved, though paid in full when it was un-approved.
            {"CK.20250514-00001", "2025-05-14", "甲", false, true, "100", "100"},
            {"CK.20250513-00001", "2025-05-13", "乙", true, false, "50", "10"},
            {"CK.20250512-00001", "2025-05-12", "丙", true, false, "20", "0"},
            {"CK.20250511-00001", "2025-05-11", "丁", true, false, "70", "0"},
        });
        dm_->inTransaction([&](fb::Transaction& tx) { posting_db::setStock(tx, QStringLiteral("S1"), dec("3"), dec("2")); });
    }
    struct Money {
        Decimal geted;
        bool isOver;
        bool operator==(const Money& o) const { return geted == o.geted && isOver == o.isOver; }
    };
    Money stored(const char* code) { return {geted(code), header(code)->isOver}; }
    QVariant shown(const char* code, const char* column) {
        return page_->mainData().value(rowOf(QString::fromUtf8(code)), QString::fromLatin1(column));
    }
};

}  // namespace

TEST_F(BatchSettlement, SettlesOnlyApprovedBillsOfThePageAsTheyAreStored) {
    open<TfrmSXCH>();
    ASSERT_EQ(listed().size(), 3);
    // Another workstation un-approves 05-12 after the page was loaded.
    dm_->execute(QStringLiteral("UPDATE BUSBILL SET ISSH=FALSE WHERE BILLCODE='CK.20250512-00001'"));
    const auto stockBefore = stock();

    prompts_.answerYesNo(true);
    page_->findChild<QAction*>(QStringLiteral("N19"))->trigger();
    EXPECT_EQ(prompts_.transcript(), QStringList({kIssueSettle, "友情提示: 本次单据结算成功。"}));
    EXPECT_EQ(stored("CK.20250513-00001"), (Money{dec("50"), true}));
    EXPECT_EQ(stored("CK.20250512-00001"), (Money{dec("0"), false}));
    EXPECT_EQ(stored("CK.20250514-00001"), (Money{dec("100"), true}));
    EXPECT_EQ(stored("CK.20250511-00001"), (Money{dec("0"), false}));  // not on this page
    EXPECT_EQ(stock(), stockBefore);
    // The rows show what is stored; the first row is selected again.
    EXPECT_EQ(shown("CK.20250513-00001", "GETEDMONEY").value<Decimal>(), dec("50"));
    EXPECT_EQ(shown("CK.20250513-00001", "NOGET").value<Decimal>(), dec("0"));
    EXPECT_FALSE(shown("CK.20250512-00001", "ISSH").toBool());
    EXPECT_EQ(page_->mainData().currentRow(), 0);

    // Unsettling leaves the unapproved bill that is paid in full as it is.
    prompts_.clear();
    prompts_.answerYesNo(true);
    page_->BatchUnsettle();
    EXPECT_EQ(prompts_.transcript(), QStringList({kIssueUnsettle, "友情提示: 本次单据反结算成功。"}));
    EXPECT_EQ(stored("CK.20250513-00001"), (Money{dec("0"), false}));
    EXPECT_EQ(stored("CK.20250514-00001"), (Money{dec("100"), true}));
    EXPECT_EQ(stock(), stockBefore);
}

TEST_F(BatchSettlement, DeclinedOrEmptyChangesNothing) {
    open<TfrmSXCH>();
    prompts_.answerYesNo(false);
    page_->BatchSettle();
    EXPECT_EQ(stored("CK.20250513-00001"), (Money{dec("10"), false}));

    page_->rbOver->click();  // no approved settled bill in May
    ASSERT_EQ(listed(), QStringList());
    prompts_.clear();
    page_->BatchUnsettle();
    EXPECT_EQ(prompts_.transcript(), QStringList({"系统警告: 当前表格没有单据信息。"}));
}

TEST_F(BatchSettlement, ReceiptListSettlesItsOwnKindOnly) {
    addBills({{"RK.20250510-00001", "2025-05-10", "供应商", true, false, "80", "5"}});
    open<TfrmCKJH>();
    prompts_.answerYesNo(true);
    page_->findChild<QAction*>(QStringLiteral("N11"))->trigger();
    EXPECT_EQ(prompts_.transcript(), QStringList({kReceiptSettle, "友情提示: 本次单据结算成功。"}));
    EXPECT_EQ(stored("RK.20250510-00001"), (Money{dec("80"), true}));
    EXPECT_EQ(stored("CK.20250513-00001"), (Money{dec("10"), false}));
}
