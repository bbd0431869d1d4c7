// Applying rights by object name: the main menu (MenuPop) and the controls of a page
// (ModuleIfTrue), the built-in operator bypassing both.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "access/rights_enforcement.h"
#include "access_test_support.h"

namespace {

// A main menu of two entries with items named as the catalogue names them.
struct MainMenu {
    MainMenu() {
        system = bar.addMenu(QStringLiteral("系统管理"));
        system->setObjectName(QStringLiteral("mmSystem"));
        operMan = system->addAction(QStringLiteral("操作员管理"));
        operMan->setObjectName(QStringLiteral("mmOperMan"));
        unknown = system->addAction(QStringLiteral("不在目录中"));
        unknown->setObjectName(QStringLiteral("mmNotInCatalogue"));
        unknown->setEnabled(false);  // designed state
        base = bar.addMenu(QStringLiteral("基础资料"));
        spInfo = base->addAction(QStringLiteral("商品资料管理"));
        spInfo->setObjectName(QStringLiteral("MMSPINFO"));  // names match without regard to case
        custom = base->addAction(QStringLiteral("客户资料管理"));
        custom->setObjectName(QStringLiteral("mmCustom"));
    }
    QMenuBar bar;
    QMenu* system;
    QMenu* base;
    QAction* operMan;
    QAction* unknown;
    QAction* spInfo;
    QAction* custom;
};

// A list page: toolbar buttons and the grid's pop-up commands that run the same operations.
struct ListPage {
    ListPage() {
        for (const char* name : {"btnAdd", "btnMod", "btnDel", "btnExcel", "mmSystem"}) {
            auto* b = new QPushButton(&page);
            b->setObjectName(QString::fromLatin1(name));
            buttons << b;
        }
        popupAdd = new QAction(QStringLiteral("新增记录"), &page);
        popupAdd->setObjectName(QStringLiteral("btnAdd"));  // same name as its button
        popupDel = new QAction(QStringLiteral("删除记当"), &page);
        popupDel->setObjectName(QStringLiteral("N3"));
        popupDel->setProperty(kRightControlProperty, QStringLiteral("btnDel"));  // linked to its button
        popupMod = new QAction(QStringLiteral("修改记录"), &page);
        popupMod->setProperty(kRightControlProperty, QStringLiteral("btnMod"));
    }
    QPushButton* button(const char* name) const {
        for (QPushButton* b : buttons)
            if (b->objectName() == QLatin1String(name)) return b;
        return nullptr;
    }
    QWidget page;
    QList<QPushButton*> buttons;
    QAction* popupAdd;
    QAction* popupDel;
    QAction* popupMod;
};

class Rights : public AccessFixture {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        addOperator(QStringLiteral("E001"), QStringLiteral("张三"), QStringLiteral("zs"));
        // Menu: goods allowed, trading units and operators withheld (new operators start so).
        grant(QStringLiteral("E001"), QStringLiteral("mmSpInfo"), 2, true);
        // Goods page (key 201): add and export allowed, modify and delete withheld.
        grant(QStringLiteral("E001"), QStringLiteral("btnAdd"), 201, true);
        grant(QStringLiteral("E001"), QStringLiteral("btnExcel"), 201, true);
    }
};

TEST_F(Rights, MenuItemsFollowTheirRowsAndItemsWithoutARowKeepTheirState) {
    loginAs(QStringLiteral("E001"));
    MainMenu menu;
    MenuPop(*dm_, &menu.bar);
    EXPECT_TRUE(menu.spInfo->isEnabled());
    EXPECT_FALSE(menu.custom->isEnabled());
    EXPECT_FALSE(menu.operMan->isEnabled());
    EXPECT_FALSE(menu.unknown->isEnabled());       // no row: designed state (disabled) kept
    EXPECT_TRUE(menu.system->menuAction()->isEnabled());  // top-level entries are IFFORM 0 rows
    EXPECT_TRUE(IsRightWithheld(menu.custom));
    EXPECT_FALSE(IsRightWithheld(menu.spInfo));

    menu.unknown->setEnabled(true);
    MenuPop(*dm_, &menu.bar);
    EXPECT_TRUE(menu.unknown->isEnabled());
}

TEST_F(Rights, BuiltInOperatorBypassesEverythingAlsoWithCapitalA) {
    addOperator(QStringLiteral("Admin"), QStringLiteral("王五"), QStringLiteral("ww"));  // every right withheld
    for (const char* code : {"admin", "Admin"}) {
        loginAs(QString::fromLatin1(code));
        MainMenu menu;
        MenuPop(*dm_, &menu.bar);
        EXPECT_TRUE(menu.custom->isEnabled()) << code;
        EXPECT_TRUE(menu.operMan->isEnabled()) << code;
        EXPECT_FALSE(menu.unknown->isEnabled()) << code;
        ListPage page;
        ModuleIfTrue(*dm_, QStringLiteral("mmSpInfo"), &page.page);
        for (QPushButton* b : page.buttons) EXPECT_TRUE(b->isEnabled()) << code << b->objectName().toStdString();
        EXPECT_TRUE(page.popupDel->isEnabled()) << code;
    }
}

TEST_F(Rights, WithheldButtonsAndTheirPopupCommandsAreDisabled) {
    loginAs(QStringLiteral("E001"));
    ListPage page;
    ModuleIfTrue(*dm_, &page.page, QStringLiteral("mmSpInfo"));
    EXPECT_TRUE(page.button("btnAdd")->isEnabled());
    EXPECT_TRUE(page.button("btnExcel")->isEnabled());
    EXPECT_FALSE(page.button("btnMod")->isEnabled());
    EXPECT_FALSE(page.button("btnDel")->isEnabled());
    EXPECT_TRUE(page.button("mmSystem")->isEnabled());  // a top-level row, not one of this page's
    EXPECT_TRUE(page.popupAdd->isEnabled());
    EXPECT_FALSE(page.popupDel->isEnabled());  // follows btnDel through the link
    EXPECT_FALSE(page.popupMod->isEnabled());
    EXPECT_TRUE(IsRightWithheld(page.button("btnDel")));
    EXPECT_TRUE(IsRightWithheld(page.popupDel));

    // Another page's rows do not touch these controls: the warehouse page withholds btnAdd, the
    // goods page allows it.
    ListPage warehouse;
    ModuleIfTrue(*dm_, QStringLiteral("mmCkInfo"), &warehouse.page);
    EXPECT_FALSE(warehouse.button("btnAdd")->isEnabled());
    EXPECT_FALSE(warehouse.popupAdd->isEnabled());
    EXPECT_FALSE(warehouse.button("btnMod")->isEnabled());
}

TEST_F(Rights, PageWhoseModuleHasNoRowComparesTheTopLevelRows) {
    loginAs(QStringLiteral("E001"));
    ListPage page;
    ModuleIfTrue(*dm_, QStringLiteral("mmNoSuchPage"), &page.page);
    // Key 0: the top-level rows (mmSystem, mmBaseInfo, ...) stand for the controls.
    EXPECT_FALSE(page.button("mmSystem")->isEnabled());
    EXPECT_TRUE(page.button("btnAdd")->isEnabled());
    EXPECT_TRUE(page.button("btnDel")->isEnabled());

    grant(QStringLiteral("E001"), QStringLiteral("mmSystem"), 0, true);
    dm_->sharedQuery(QStringLiteral("FDMemRight")) = DataSet();  // next login
    ListPage again;
    ModuleIfTrue(*dm_, QStringLiteral("mmNoSuchPage"), &again.page);
    EXPECT_TRUE(again.button("mmSystem")->isEnabled());
}

TEST_F(Rights, RightsAreReadOncePerLoginAndErrorsAreSwallowed) {
    loginAs(QStringLiteral("E001"));
    MainMenu menu;
    MenuPop(*dm_, &menu.bar);
    // A grant made now is seen only at the next login.
    grant(QStringLiteral("E001"), QStringLiteral("btnDel"), 201, true);
    ListPage page;
    ModuleIfTrue(*dm_, QStringLiteral("mmSpInfo"), &page.page);
    EXPECT_FALSE(page.button("btnDel")->isEnabled());

    // An operator without rights rows keeps every designed state.
    addOperator(QStringLiteral("E003"), QStringLiteral("孙七"), QString());
    dm_->execute(QStringLiteral("DELETE FROM ZLUSERMODULE WHERE USERCODE='E003'"));
    loginAs(QStringLiteral("E003"));
    MainMenu bare;
    MenuPop(*dm_, &bare.bar);
    EXPECT_TRUE(bare.custom->isEnabled());
    ListPage barePage;
    ModuleIfTrue(*dm_, QStringLiteral("mmSpInfo"), &barePage.page);
    EXPECT_TRUE(barePage.button("btnDel")->isEnabled());

    // A lost database: nothing changes, nothing is shown.
    loginAs(QStringLiteral("E001"));
    dm_->disconnect();
    MainMenu offline;
    MenuPop(*dm_, &offline.bar);
    EXPECT_TRUE(offline.custom->isEnabled());
    EXPECT_TRUE(prompts_.calls().isEmpty());
}

}  // namespace
