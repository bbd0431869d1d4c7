// The goods list page headless: deleting with the usage check, batch operations on the loaded
// page or the marked rows, mnemonic regeneration, stopped goods grey or hidden.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "core/sysset_ini.h"
#include "framework/class_select_dialog.h"
#include "framework/data_grid.h"
#include "framework/paging_bar.h"
#include "goods_fixture.h"
#include "masterdata/goods_list_page.h"
#include "masterdata/goods_pages.h"

namespace {

// The page is created through the goods page factory and held in a QPointer. TearDown deletes it
// only if it still exists, since deleting a null pointer does nothing.
class GoodsListTest : public GoodsDbTest {
protected:
    // The page is deleted before the base tear-down runs.
    void TearDown() override {
        delete page_.data();
        GoodsDbTest::TearDown();
    }
    TfrmZlSp* open() {
        page_ = qobject_cast<TfrmZlSp*>(createGoodsPage(QStringLiteral("mmSpInfo"), *dm_));
        // Prompts from creating and loading the page are cleared, so each test's transcript starts
        // empty.
        page_->ensureCreated();
        prompts_.clear();
        return page_;
    }
    DataSet& rows() { return page_->mainData(); }
    // locate returns a negative row when the code is not loaded. The category test relies on this.
    int rowOf(const QString& code) { return rows().locate(QStringLiteral("SPCODE"), code); }
    void markCodes(const QStringList& codes) {
        for (const QString& c : codes) page_->DBGrid->setMarked(rowOf(c), true);
    }
    QString warning(const char* text) { return QStringLiteral("系统警告: ") + QString::fromUtf8(text); }
    QString info(const char* text) { return QStringLiteral("友情提示: ") + QString::fromUtf8(text); }
    QString ask(const char* text) { return QStringLiteral("系统询问: ") + QString::fromUtf8(text); }
    // In batch mode, delete and the batch actions work on the marked rows instead of the current
    // row or the whole loaded page.
    void batchModeOn() {
        page_->CheckBox1->setChecked(true);
        prompts_.clear();
    }

    QPointer<TfrmZlSp> page_;
};

}  // namespace

// G1 is used on a bill. G2 only has a stock row with zero quantity. Both are refused the same way,
// while unused G3 is deleted after a yes and the list reloads to 2 rows.
TEST_F(GoodsListTest, UsedGoodsAreNeverDeletedEvenWithOnlyAZeroStockRow) {
    addGoods(QStringLiteral("G1"), QStringLiteral("在单据上"));
    addGoods(QStringLiteral("G2"), QStringLiteral("只有零库存"));
    addGoods(QStringLiteral("G3"), QStringLiteral("未使用"));
    addBillLine(QStringLiteral("CK.1"), 1, QStringLiteral("G1"));
    addStock(QStringLiteral("一号库"), QStringLiteral("G2"), QStringLiteral("0"));
    open();

    for (const char* code : {"G1", "G2"}) {
        prompts_.clear();
        page_->DBGrid->setCurrentDataRow(rowOf(QString::fromLatin1(code)));
        page_->btnDel->click();
        EXPECT_EQ(prompts_.transcript(),
                  QStringList{warning("该商品已经开始使用，不能删除，如不使用请修改为停用状态。")})
            << code;
        EXPECT_EQ(goodsCount(QString::fromLatin1(code)), 1);
    }

    prompts_.clear();
    page_->DBGrid->setCurrentDataRow(rowOf(QStringLiteral("G3")));
    prompts_.answerYesNo(true);
    page_->btnDel->click();
    EXPECT_EQ(prompts_.transcript(), QStringList{ask("是否真的要删除当前选中的商品资料。")});
    EXPECT_EQ(goodsCount(QStringLiteral("G3")), 0);
    EXPECT_EQ(rows().rowCount(), 2);
}

// With no marks, the page asks for a selection. Marking G1 and used G2 keeps all 3 rows after the
// confirmation. Marking G1 and G3 deletes both, leaving only G2.
TEST_F(GoodsListTest, BatchDeleteAsksFirstAndOneUsedItemKeepsThemAll) {
    addGoods(QStringLiteral("G1"), QStringLiteral("甲"));
    addGoods(QStringLiteral("G2"), QStringLiteral("乙"));
    addGoods(QStringLiteral("G3"), QStringLiteral("丙"));
    addStock(QStringLiteral("一号库"), QStringLiteral("G2"), QStringLiteral("0"));
    open();
    batchModeOn();

    page_->btnDel->click();
    EXPECT_EQ(prompts_.transcript(), QStringList{info("请选择需要删除的商品。")});

    prompts_.clear();
    markCodes({QStringLiteral("G1"), QStringLiteral("G2")});
    prompts_.answerYesNo(true);
    page_->btnDel->click();
    EXPECT_EQ(prompts_.transcript(), (QStringList{ask("是否真的要删除当前选中的商品资料。"),
                                                  info("所选商品已经在单据中录入使用，不能删除")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")), 3);

    prompts_.clear();
    page_->DBGrid->clearMarks();
    markCodes({QStringLiteral("G1"), QStringLiteral("G3")});
    prompts_.answerYesNo(true);
    page_->btnDel->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")), 1);
    EXPECT_EQ(goodsCount(QStringLiteral("G2")), 1);
}

// Page two starts at S00051, so a page holds 50 rows. The batch stop must touch only codes S00051
// to S00100, and the page stays where it was.
TEST_F(GoodsListTest, BatchOperationOnPageTwoChangesOnlyPageTwo) {
    insertGoods(120);
    open();
    page_->pnlPage->btnNextPage->click();
    ASSERT_EQ(rows().value(0, QStringLiteral("SPCODE")).toString(), QStringLiteral("S00051"));

    prompts_.clear();
    prompts_.answerYesNo(true);
    page_->N11->trigger();  // stop
    EXPECT_EQ(prompts_.transcript(),
              (QStringList{ask("是否执行批量操作，执行后将对当前表格中的数据进行设置。"), info("已设置成功")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPSTATE=FALSE")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPSTATE=FALSE AND SPCODE BETWEEN 'S00051' AND 'S00100'")), 50);
    // The page stays on page 2 with the changed rows.
    EXPECT_EQ(rows().value(0, QStringLiteral("SPCODE")).toString(), QStringLiteral("S00051"));
    EXPECT_FALSE(rows().value(0, QStringLiteral("SPSTATE")).toBool());

    prompts_.clear();
    prompts_.answerYesNo(true);
    prompts_.answerInput(QStringLiteral("99.5"));
    // The yes comes first, then the value 99.5. Only the 50 rows of page two get it.
    page_->N16->trigger();  // upper limit
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPHI=99.5")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPHI=99.5 AND SPCODE < 'S00051'")), 0);
}

TEST_F(GoodsListTest, BatchOperationsInBatchModeChangeTheMarkedRowsOnly) {
    insertGoods(5);
    open();
    batchModeOn();

    // Nothing marked: the value is asked first, then the refusal.
    prompts_.answerYesNo(true);
    prompts_.answerInput(QStringLiteral("3"));
    page_->N17->trigger();
    EXPECT_EQ(prompts_.transcript().last(), info("请选择需要操作的商品。"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPLOW=3")), 0);

    struct Case {
        const char* input;  // nullptr: cancel the box
        bool stored;
        QStringList transcriptTail;
    };
    // A cancelled box or the text abc ends with the number error and stores nothing. The value 3
    // needs a second yes and then stores the value on the 2 marked rows.
    const Case cases[] = {
        {nullptr, false, {QStringLiteral("错误提示: 请输入一个合法的数值。")}},
        {"abc", false, {QStringLiteral("错误提示: 请输入一个合法的数值。")}},
        {"3", true, {ask("是否真的要操作当前选中的商品资料。"), info("修改成功")}},
    };
    for (const Case& c : cases) {
        prompts_.clear();
        page_->DBGrid->clearMarks();
        markCodes({QStringLiteral("S00002"), QStringLiteral("S00004")});
        prompts_.answerYesNo(true);
        if (c.input)
            prompts_.answerInput(QString::fromLatin1(c.input));
        else
            prompts_.cancelInput();
        if (c.stored) prompts_.answerYesNo(true);
        page_->N17->trigger();
        const QStringList t = prompts_.transcript();
        // Only the tail of the transcript is compared, because the earlier prompts are the same in
        // every case.
        EXPECT_EQ(t.mid(t.size() - c.transcriptTail.size()), c.transcriptTail) << (c.input ? c.input : "cancel");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPLOW=3")), c.stored ? 2 : 0);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPLOW=3 AND SPCODE IN ('S00002','S00004')")), 2);
    // A reload loses the marks.
    EXPECT_TRUE(page_->DBGrid->markedRows().isEmpty());
}

TEST_F(GoodsListTest, BatchCategoryTakesTheClassChosenInThePicker) {
    const int drinks = addClass(QStringLiteral("饮料"));
    insertGoods(3);
    open();
    // Registered before the trigger. The picker runs its own modal loop, and the action fires from
    // inside that loop to pick the new class under the root.
    whenModal<TfrmClassSelect>([](TfrmClassSelect* picker) {
        picker->TreeView1->setCurrentItem(picker->TreeView1->topLevelItem(0)->child(0));
        picker->btnSelect->click();
    });
    prompts_.answerYesNo(true);
    page_->N18->trigger();
    EXPECT_EQ(prompts_.transcript(), (QStringList{ask("是否对当前表格中的商品批量设置分类？"), info("已设置成功")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE CLASSID=:k"), {{QStringLiteral("k"), drinks}}), 3);
}

// Every batch action, delete and modify each give the same single warning on an empty list.
TEST_F(GoodsListTest, EmptyListRefusesEveryOperation) {
    open();
    for (QAction* a : {page_->N9, page_->N11, page_->N15, page_->N16, page_->N17, page_->N18}) {
        prompts_.clear();
        a->trigger();
        EXPECT_EQ(prompts_.transcript(), QStringList{warning("当前没有商品记录。")}) << a->text().toStdString();
    }
    prompts_.clear();
    page_->btnDel->click();
    page_->btnMod->click();
    EXPECT_EQ(prompts_.transcript(), (QStringList{warning("当前没有商品记录。"), warning("当前没有商品记录。")}));
}

// An existing mnemonic X is overwritten: 商品名称 becomes SPMC. In "A4纸 70g" the letters and digits
// are kept, the space is dropped and letters are upper-cased, giving A4Z70G.
TEST_F(GoodsListTest, MnemonicsAreRegeneratedForTheLoadedRows) {
    addGoods(QStringLiteral("G1"), QStringLiteral("商品名称"), true, 0, QStringLiteral("X"));
    addGoods(QStringLiteral("G2"), QStringLiteral("A4纸 70g"));
    open();
    page_->N9->trigger();
    EXPECT_EQ(prompts_.transcript(), QStringList{info("生成拼音简码成功")});
    EXPECT_EQ(goodsValue(QStringLiteral("G1"), QStringLiteral("IMCODE")).toString(), QStringLiteral("SPMC"));
    EXPECT_EQ(goodsValue(QStringLiteral("G2"), QStringLiteral("IMCODE")).toString(), QStringLiteral("A4Z70G"));
}

// Stopped goods are drawn in grey (128,128,128). Ticking btnState hides them, sets
// session_.SpState and writes the choice to the SysSet section of the settings file.
TEST_F(GoodsListTest, StoppedGoodsAreGreyOrHiddenAndTheChoiceIsKept) {
    addGoods(QStringLiteral("G1"), QStringLiteral("在用"));
    addGoods(QStringLiteral("G2"), QStringLiteral("停用"), false);
    open();
    ASSERT_EQ(rows().rowCount(), 2);
    auto colour = [&](const QString& code) {
        const QModelIndex index = page_->DBGrid->dataModel()->index(rowOf(code), 0);
        return page_->DBGrid->dataModel()->data(index, Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(QStringLiteral("G2")), QColor(128, 128, 128));
    EXPECT_NE(colour(QStringLiteral("G1")), QColor(128, 128, 128));

    page_->btnState->setChecked(true);
    EXPECT_EQ(rows().rowCount(), 1);
    EXPECT_TRUE(session_.SpState);
    EXPECT_TRUE(SysSetIni(session_.sysSetPath()).readBool(QStringLiteral("SysSet"), QStringLiteral("SpState"), false));
}

// The tree root is topLevelItem(0), with classes as its children. Choosing 饮料 lists its own goods
// and those of its child 果汁, 2 rows without G3. Choosing the root lists all 3.
TEST_F(GoodsListTest, CategoryNodeListsItsClassAndTheClassesBelow) {
    const int drinks = addClass(QStringLiteral("饮料"));
    const int juice = addClass(QStringLiteral("果汁"), drinks);
    const int food = addClass(QStringLiteral("食品"));
    addGoods(QStringLiteral("G1"), QStringLiteral("可乐"), true, drinks);
    addGoods(QStringLiteral("G2"), QStringLiteral("橙汁"), true, juice);
    addGoods(QStringLiteral("G3"), QStringLiteral("面包"), true, food);
    open();
    EXPECT_EQ(rows().rowCount(), 3);
    QTreeWidgetItem* drinksNode = page_->tvClass->topLevelItem(0)->child(0);
    page_->tvClass->setCurrentItem(drinksNode);
    EXPECT_EQ(rows().rowCount(), 2);
    EXPECT_LT(rowOf(QStringLiteral("G3")), 0);
    page_->tvClass->setCurrentItem(page_->tvClass->topLevelItem(0));
    EXPECT_EQ(rows().rowCount(), 3);
}
