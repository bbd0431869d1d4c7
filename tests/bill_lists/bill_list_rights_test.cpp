// Rights on the bill lists: a withheld control is disabled and so is every pop-up command that
// runs what it runs.

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "access/rights_enforcement.h"
#include "bill_list_fixture.h"
#include "bills/bill_list_issue_page.h"

namespace {

class BillListRights : public BillListFixture {
protected:
    void SetUp() override {
        BillListFixture::SetUp();
        // Operator E001 may use everything but 删除, 审核 and 更多 of the issue list (key 302).
        dm_->execute(QStringLiteral("INSERT INTO ZLUSERMODULE (USERCODE, MAINKEY, UPKEY, MODULEENNAME, "
                                    "MODULECHNAME, IFFORM, CANPOP) SELECT 'E001', MAINKEY, UPKEY, MODULEENNAME, "
                                    "MODULECHNAME, IFFORM, 1 FROM ZLFUNMODULE"));
        dm_->execute(QStringLiteral("UPDATE ZLUSERMODULE SET CANPOP=0 WHERE USERCODE='E001' AND UPKEY=302 "
                                    "AND MODULEENNAME IN ('btnDel', 'btnSH', 'btnMore')"));
        session_.CurUserCode = QStringLiteral("E001");
        addBills({{"CK.20250510-00001", "2025-05-10", "甲", false, false, "5", "0",
                   {{"S1", dec("1"), dec("1"), dec("1")}}}});
    }
    QAction* action(const char* name) { return page_->findChild<QAction*>(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(BillListRights, WithheldButtonsAndTheirPopupCommandsAreDisabled) {
    open<TfrmSXCH>();
    const struct {
        const char* button;
        bool enabled;
    } buttons[] = {{"btnAdd", true}, {"btnMod", true}, {"btnDel", false}, {"btnView", true}, {"btnExcel", true},
                   {"btnPrint", true}, {"btnSH", false}, {"btnUnSH", true}, {"btnMore", false}};
    for (const auto& b : buttons)
        EXPECT_EQ(page_->findChild<QToolButton*>(QString::fromLatin1(b.button))->isEnabled(), b.enabled) << b.button;

    emit page_->pmMain->aboutToShow();
    const struct {
        const char* action;
        bool enabled;
    } popups[] = {{"pmAdd", true},  {"N22", true},       {"pmDel", false},     {"pmSH", false},
                  {"pmUnSH", true},  {"pmSettle", false}, {"pmUnsettle", false}, {"N19", false}, {"N20", false}};
    for (const auto& p : popups) EXPECT_EQ(action(p.action)->isEnabled(), p.enabled) << p.action;

    // Triggered anyway (a shortcut, a stale menu): nothing runs.
    for (const char* name : {"pmDel", "pmSH", "pmSettle", "pmUnsettle"}) action(name)->trigger();
    EXPECT_EQ(prompts_.transcript(), QStringList());
    EXPECT_FALSE(header("CK.20250510-00001")->isSh);
    EXPECT_EQ(geted("CK.20250510-00001"), dec("0"));

    // An allowed command from the pop-up runs.
    action("pmUnSH")->trigger();
    EXPECT_EQ(prompts_.transcript(), QStringList({"系统警告: 单据已经处于去审核状态，不需执行此操作。"}));
}
