// The goods input page without showing it: the checks in their order, automatic codes, prices
// stored in their display format, the edit that keeps the stock copies equal in one transaction,
// and the code change that moves bill lines and stock rows.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "framework/button_edit.h"
#include "goods_fixture.h"
#include "masterdata/goods_edit_page.h"
#include "masterdata/rules/goods_store.h"

namespace {

// Adds helpers to the goods database fixture. Each editor is built on the shared goods query, so a
// save can be checked both in the table and in the query the list page shows.
class GoodsEditorTest : public GoodsDbTest {
protected:
    // Looked up by the name GoodsStore gives it. The editor and the tests therefore work on the
    // same DataSet that dm_ holds.
    DataSet& goods() { return dm_->sharedQuery(GoodsStore::SharedQueryName()); }
    // Edit tests call this before PrepareEdit. Ordered by code, the first loaded row is the lowest
    // code, which is G1 in those tests, and that is the row the editor then shows.
    void openGoods() { dm_->open(goods(), QStringLiteral("SELECT * FROM ZLSPINFO ORDER BY SPCODE")); }
    // Fills code, name and category, which are three of the four required fields. The state combo
    // keeps whatever PrepareAdd put there, which lets a save go through without setting it.
    void fillNew(TfrmEditSp& e, const QString& code, const QString& name) {
        e.edtCode->setText(code);
        e.edtName->setText(name);
        e.cbbCls->setText(QStringLiteral("1)饮料"));
    }
    // Prompts reach the transcript prefixed by their kind, so expected entries are built from the
    // same prefix plus the message.
    QString warning(const char* text) { return QStringLiteral("系统警告: ") + QString::fromUtf8(text); }
    QString info(const char* text) { return QStringLiteral("友情提示: ") + QString::fromUtf8(text); }
};

}  // namespace

// Each step fills one more field, so the next check in line must be the one that speaks. The
// expected warnings therefore pin down the order of the checks. G1 already exists with spec 500ml,
// so the duplicate checks have something to hit.
TEST_F(GoodsEditorTest, ChecksRunInTheirOrderAndEachStopsTheSave) {
    addGoods(QStringLiteral("G1"), QStringLiteral("旧商品"));
    dm_->execute(QStringLiteral("UPDATE ZLSPINFO SET SPKG='500ml' WHERE SPCODE='G1'"));
    // Both options switch on the duplicate-name and duplicate-spec checks. With them off, the last
    // two steps would save instead of warning.
    session_.SameSpName = true;
    session_.SameSpKg = true;
    TfrmEditSp e(*dm_, goods());
    e.PrepareAdd();
    // Cleared so the state check has something to refuse. Otherwise the default state from
    // PrepareAdd would let that step pass.
    e.cbbState->setCurrentText(QString());

    struct Step {
        std::function<void()> fill;
        const char* warning;
    };
    // The code " G1 " with spaces still runs into the duplicate-code warning once the state is
    // filled. That shows the code is trimmed before it is compared with stored codes.
    const Step steps[] = {
        {[] {}, "商品编码不能为空。"},
        {[&] { e.edtCode->setText(QStringLiteral(" G1 ")); }, "商品名称不能为空。"},
        {[&] { e.edtName->setText(QStringLiteral("旧商品")); }, "该商品所属类别不能为空。"},
        {[&] { e.cbbCls->setText(QStringLiteral("1)饮料")); }, "使用状态不能为空。"},
        {[&] { e.cbbState->setCurrentText(QStringLiteral("启用")); },
         "注：商品编号具有唯一性，不能重复。系统已存在了相同的商品资料编码，请重新录入。"},
        {[&] { e.edtCode->setText(QStringLiteral("G2")); }, "已存在相同商品名称， 不能录入。"},
        {[&] {
             // The new name gets past the name check, and the spec 500ml equals G1's spec, so the
             // spec check is the one left to fail.
             e.edtName->setText(QStringLiteral("新商品"));
             e.edtKG->setText(QStringLiteral("500ml"));
         },
         "已存在相同商品规格， 不能录入。"},
    };
    // Fills accumulate across iterations. Prompts are cleared before each click, so the transcript
    // holds exactly one save's messages, and the table still holds only G1 after each refused
    // save.
    for (const Step& s : steps) {
        s.fill();
        prompts_.clear();
        e.btnSave->click();
        EXPECT_EQ(prompts_.transcript(), QStringList{warning(s.warning)});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")), 1) << s.warning;
    }

    // An empty specification is never compared; the empty prices become 0.
    e.edtKG->clear();
    prompts_.clear();
    e.btnSave->click();
    // The add-mode success message says entry can continue, and the page stays open for the next
    // record.
    EXPECT_EQ(prompts_.transcript(), QStringList{info("保存成功，可继续录入下笔记录。")});
    EXPECT_EQ(goodsValue(QStringLiteral("G2"), QStringLiteral("SPNAME")).toString(), QStringLiteral("新商品"));
    // An empty price edit is stored as the zero Decimal rather than NULL.
    EXPECT_EQ(goodsValue(QStringLiteral("G2"), QStringLiteral("SPINPRICE")).value<Decimal>(), Decimal());
    // OPERMAN comes from session_.CurUserName, which the fixture sets.
    EXPECT_EQ(goodsValue(QStringLiteral("G2"), QStringLiteral("OPERMAN")).toString(), QStringLiteral("张三"));
    // The mnemonic is built from the name: 新商品 gives XSP.
    EXPECT_EQ(goodsValue(QStringLiteral("G2"), QStringLiteral("IMCODE")).toString(), QStringLiteral("XSP"));
}

// A stopped state needs a yes/no confirmation. A no writes nothing, and a second click on the same
// form with a yes saves the row with SPSTATE false.
TEST_F(GoodsEditorTest, StoppingAsksAndNoKeepsEverything) {
    TfrmEditSp e(*dm_, goods());
    e.PrepareAdd();
    fillNew(e, QStringLiteral("G5"), QStringLiteral("停用品"));
    e.cbbState->setCurrentText(QStringLiteral("停用"));
    prompts_.answerYesNo(false);
    e.btnSave->click();
    EXPECT_EQ(prompts_.transcript(),
              QStringList{QStringLiteral("系统询问: 是否真的要停用该商品资料？停用后将不能在业务单据中使用本商品资料，继续吗？")});
    EXPECT_EQ(goodsCount(QStringLiteral("G5")), 0);

    prompts_.answerYesNo(true);
    e.btnSave->click();
    EXPECT_FALSE(goodsValue(QStringLiteral("G5"), QStringLiteral("SPSTATE")).toBool());
}

// PriceSet has two decimals and CountSet none. Values are rounded to the display format before
// storing: 12.345 becomes 12.35, 12.344 becomes 12.34, and the upper limit 7.5 follows the count
// format to 8. The empty lower limit becomes 0.
TEST_F(GoodsEditorTest, TypedPricesAreStoredInTheirDisplayFormat) {
    session_.PriceSet = QStringLiteral("0.00");
    session_.CountSet = QStringLiteral("0.");
    TfrmEditSp e(*dm_, goods());
    e.PrepareAdd();
    fillNew(e, QStringLiteral("G7"), QStringLiteral("打印纸"));
    e.edtInPrice->setText(QStringLiteral("12.345"));
    e.edtOutPrice->setText(QStringLiteral("12.344"));
    e.edtHi->setText(QStringLiteral("7.5"));
    e.btnSave->click();
    EXPECT_EQ(goodsValue(QStringLiteral("G7"), QStringLiteral("SPINPRICE")).value<Decimal>(), dec("12.35"));
    EXPECT_EQ(goodsValue(QStringLiteral("G7"), QStringLiteral("SPOUTPRICE")).value<Decimal>(), dec("12.34"));
    EXPECT_EQ(goodsValue(QStringLiteral("G7"), QStringLiteral("SPHI")).value<Decimal>(), dec("8"));
    EXPECT_EQ(goodsValue(QStringLiteral("G7"), QStringLiteral("SPLOW")).value<Decimal>(), Decimal());
}

// The key filter on the price edit drops a typed letter. setText goes around that filter, so
// "1.2.3" reaches the save, where the number check refuses it and no row is written.
TEST_F(GoodsEditorTest, PriceEditsDropLettersAndNumbersThatDoNotParseAreRefused) {
    TfrmEditSp e(*dm_, goods());
    e.PrepareAdd();
    e.edtInPrice->setFocus();
    pressKey(e.edtInPrice, Qt::Key_A);
    EXPECT_TRUE(e.edtInPrice->text().isEmpty());

    fillNew(e, QStringLiteral("G8"), QStringLiteral("钢笔"));
    e.edtInPrice->setText(QStringLiteral("1.2.3"));
    e.btnSave->click();
    EXPECT_EQ(prompts_.transcript(), QStringList{warning("成本单价不是一个合法的数值，请重新输入。")});
    EXPECT_EQ(goodsCount(QStringLiteral("G8")), 0);
}

// With AutoSpCode on, the code edit is locked and filled with S00001. After a save it moves on to
// S00002, the category stays and the name is cleared for the next item.
TEST_F(GoodsEditorTest, AutomaticCodesCountOnAndTheNextRecordShowsTheNextCode) {
    session_.AutoSpCode = true;
    openGoods();
    TfrmEditSp e(*dm_, goods());
    e.PrepareAdd();
    EXPECT_TRUE(e.btnAutoCode->isChecked());
    EXPECT_FALSE(e.edtCode->isEnabled());
    EXPECT_EQ(e.edtCode->text(), QStringLiteral("S00001"));
    // The generated code is passed back unchanged. setText still works on the disabled edit.
    fillNew(e, e.edtCode->text(), QStringLiteral("第一件"));
    e.btnSave->click();
    EXPECT_EQ(goodsValue(QStringLiteral("S00001"), QStringLiteral("SPNAME")).toString(), QStringLiteral("第一件"));
    // The new row is in the shared goods query the list shows.
    EXPECT_GE(goods().locate(QStringLiteral("SPCODE"), QStringLiteral("S00001")), 0);
    EXPECT_EQ(e.edtCode->text(), QStringLiteral("S00002"));
    EXPECT_EQ(e.cbbCls->text(), QStringLiteral("1)饮料"));  // kept for the next goods item
    EXPECT_TRUE(e.edtName->text().isEmpty());

    // Unticking writes the option and empties the code edit.
    e.btnAutoCode->click();
    EXPECT_FALSE(session_.AutoSpCode);
    EXPECT_TRUE(e.edtCode->text().isEmpty());
    EXPECT_TRUE(e.edtCode->isEnabled());
}

// G1 has two stock rows, with quantities 5 and 0. Both must receive the new name and unit, while
// the bill line keeps the name it was entered with.
TEST_F(GoodsEditorTest, EditCopiesDescriptionsToStockRowsButNotToBillLines) {
    addGoods(QStringLiteral("G1"), QStringLiteral("旧名"));
    addStock(QStringLiteral("一号库"), QStringLiteral("G1"), QStringLiteral("5"));
    addStock(QStringLiteral("二号库"), QStringLiteral("G1"), QStringLiteral("0"));
    addBillLine(QStringLiteral("CK.1"), 1, QStringLiteral("G1"));
    openGoods();
    TfrmEditSp e(*dm_, goods());
    // In edit mode the code edit is locked. Changing the code goes only through btnEditCode.
    e.PrepareEdit();
    EXPECT_EQ(e.edtCode->text(), QStringLiteral("G1"));
    EXPECT_FALSE(e.edtCode->isEnabled());
    EXPECT_TRUE(e.btnEditCode->isVisibleTo(&e));
    e.edtName->setText(QStringLiteral("新名"));
    e.edtDW->setText(QStringLiteral("箱"));
    // Set so the category check passes for a row inserted without a category name in the form.
    e.cbbCls->setText(QStringLiteral("1)饮料"));
    e.btnSave->click();
    // The edit-mode success message announces that the window closes.
    EXPECT_EQ(prompts_.transcript(), QStringList{info("保存成功，即将关闭该窗口。")});
    // 2 means both stock rows, including the one with zero quantity.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCKINFO WHERE SPCODE='G1' AND SPNAME='新名' AND SPDW='箱'")), 2);
    EXPECT_EQ(dm_->query(QStringLiteral("SELECT SPNAME FROM BUSBILL_2")).value(0, 0).toString(), QStringLiteral("旧名"));
    // The shared query's current row is updated in place, without a reload.
    EXPECT_EQ(goods().value(QStringLiteral("SPNAME")).toString(), QStringLiteral("新名"));
}

TEST_F(GoodsEditorTest, EditWhoseStockCopyFailsLeavesGoodsAndStockAsTheyWere) {
    addGoods(QStringLiteral("G1"), QStringLiteral("旧名"));
    addStock(QStringLiteral("一号库"), QStringLiteral("G1"), QStringLiteral("5"));
    // The stock copy is refused after the goods row was written.
    dm_->execute(QStringLiteral("CREATE EXCEPTION E_STOCK_COPY 'stock copy refused'"));
    // The trigger raises only for the name 拒绝, so the goods update goes through first and the
    // stock copy then fails inside the same transaction.
    dm_->execute(QStringLiteral("CREATE TRIGGER T_STOCK_COPY FOR STOCKINFO BEFORE UPDATE AS BEGIN "
                                "IF (NEW.SPNAME = '拒绝') THEN EXCEPTION E_STOCK_COPY; END"));
    openGoods();
    TfrmEditSp e(*dm_, goods());
    e.PrepareEdit();
    e.cbbCls->setText(QStringLiteral("1)饮料"));
    e.edtName->setText(QStringLiteral("拒绝"));
    e.btnSave->click();
    // Exactly one prompt is shown, a warning with the error prefix. The database's own text after
    // that prefix is not compared.
    ASSERT_EQ(prompts_.calls().size(), 1);
    EXPECT_EQ(prompts_.calls()[0].kind, ScriptedPrompter::Kind::Warning);
    EXPECT_TRUE(prompts_.calls()[0].text.startsWith(QStringLiteral("提示：")));
    // Both the goods row and the stock row are back at the old name, which means the transaction
    // was rolled back as a whole.
    EXPECT_EQ(goodsValue(QStringLiteral("G1"), QStringLiteral("SPNAME")).toString(), QStringLiteral("旧名"));
    EXPECT_EQ(dm_->query(QStringLiteral("SELECT SPNAME FROM STOCKINFO")).value(0, 0).toString(), QStringLiteral("旧名"));
    // The editor stays in edit mode so the user can correct the entry and save again.
    EXPECT_EQ(e.FOpt, TOpType::otEdit);
}

// The first attempt asks for a taken code, G2, and is refused after the input box, with nothing
// moved. The second attempt, " N1 ", is trimmed and moves the goods row, both bill lines and the
// stock row to N1.
TEST_F(GoodsEditorTest, CodeChangeMovesBillLinesAndStockRowsOrRefusesATakenCode) {
    addGoods(QStringLiteral("G1"), QStringLiteral("甲"));
    addGoods(QStringLiteral("G2"), QStringLiteral("乙"));
    addStock(QStringLiteral("一号库"), QStringLiteral("G1"), QStringLiteral("5"));
    addBillLine(QStringLiteral("CK.1"), 1, QStringLiteral("G1"));
    addBillLine(QStringLiteral("CK.2"), 1, QStringLiteral("G1"));
    openGoods();

    TfrmEditSp e(*dm_, goods());
    e.PrepareEdit();
    // Queues the text the next input box returns.
    prompts_.answerInput(QStringLiteral("G2"));
    e.btnEditCode->click();
    // The input box itself appears in the transcript as its own entry, ahead of the refusal.
    EXPECT_EQ(prompts_.transcript(), (QStringList{QStringLiteral("编码修改: 请输入一个新的编码"),
                                                  warning("系统已存在该编码，请输入另一个。")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2 WHERE SPCODE='G1'")), 2);
    EXPECT_EQ(goodsCount(QStringLiteral("G1")), 1);

    prompts_.clear();
    prompts_.answerInput(QStringLiteral(" N1 "));
    e.btnEditCode->click();
    EXPECT_EQ(prompts_.transcript().last(), info("编码修改成功，刷新商品资料窗口将会看到已修改的编码。"));
    EXPECT_EQ(goodsCount(QStringLiteral("G1")), 0);
    EXPECT_EQ(goodsCount(QStringLiteral("N1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2 WHERE SPCODE='N1'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCKINFO WHERE SPCODE='N1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCKINFO WHERE SPCODE='G1'")), 0);
    // After a successful change the code edit shows the new code.
    EXPECT_EQ(e.edtCode->text(), QStringLiteral("N1"));
}

TEST_F(GoodsEditorTest, CodeChangeThatFailsHalfwayWritesNothing) {
    addGoods(QStringLiteral("G1"), QStringLiteral("甲"));
    addStock(QStringLiteral("一号库"), QStringLiteral("G1"), QStringLiteral("5"));
    // A stock row left under the new code makes the stock move collide after the bill lines moved.
    addStock(QStringLiteral("一号库"), QStringLiteral("N1"), QStringLiteral("1"));
    addBillLine(QStringLiteral("CK.1"), 1, QStringLiteral("G1"));
    openGoods();
    TfrmEditSp e(*dm_, goods());
    e.PrepareEdit();
    prompts_.answerInput(QStringLiteral("N1"));
    e.btnEditCode->click();
    // There are two prompts: the input box, then the error.
    ASSERT_EQ(prompts_.calls().size(), 2);
    EXPECT_TRUE(prompts_.calls()[1].text.startsWith(QStringLiteral("错误：")));
    // The bill line that had already been moved before the stock collision is back under G1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2 WHERE SPCODE='G1'")), 1);
    EXPECT_EQ(goodsCount(QStringLiteral("G1")), 1);
}

// The word picker is a static hook. The test picker records the type code it is asked for and
// returns padded text, which the editor trims. For type 6 it returns an empty string, which must
// leave the edit unchanged.
TEST_F(GoodsEditorTest, TypeListButtonsFillTheirEditWithTheChosenWord) {
    QList<int> asked;
    // The hook is static, so it is reset to nullptr before the checks run, and later tests do not
    // see it.
    TfrmEditSp::setTypeWordPicker([&asked](int typeCode, QWidget*) {
        asked << typeCode;
        return typeCode == 6 ? QString() : QStringLiteral(" 词%1 ").arg(typeCode);
    });
    TfrmEditSp e(*dm_, goods());
    e.PrepareAdd();
    e.edtDW->setText(QStringLiteral("个"));
    // Emitting the signal runs each edit's handler without a real click. It asks for colour,
    // brand, spec and unit, which map to codes 1, 2, 3 and 6.
    for (ButtonEdit* edit : {e.edtColor, e.edtPinPai, e.edtKG, e.edtDW}) emit edit->buttonClicked();
    TfrmEditSp::setTypeWordPicker(nullptr);
    EXPECT_EQ(asked, (QList<int>{1, 2, 3, 6}));
    EXPECT_EQ(e.edtColor->text(), QStringLiteral("词1"));
    EXPECT_EQ(e.edtPinPai->text(), QStringLiteral("词2"));
    EXPECT_EQ(e.edtKG->text(), QStringLiteral("词3"));
    EXPECT_EQ(e.edtDW->text(), QStringLiteral("个"));  // nothing chosen keeps the edit
}
