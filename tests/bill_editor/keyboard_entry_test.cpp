// A clerk enters a whole receipt with the keyboard only, through the program's own pickers.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "bill_editor_fixture.h"
#include "bills/receipt_bill_editor.h"
#include "bills/rules/bill_grid.h"
#include "framework/data_grid.h"
#include "framework/widget_test_support.h"
#include "masterdata/employee_picker_dialog.h"
#include "masterdata/type_list_dialog.h"
#include "masterdata/partner_picker_dialog.h"

namespace {

// Keys go where a keyboard sends them: to the focused control.
QWidget* focused() { return QApplication::focusWidget(); }

void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), Qt::Key(k), modifiers);
    QCoreApplication::processEvents();
}

void type(const QString& text) {
    for (const QChar ch : text) {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), ch.toLatin1());
    }
    QCoreApplication::processEvents();
}

// Works the picker T once it is up and has become the active window, as a window system makes a
// modal dialog; a picker the keys did not close is closed, so the test never hangs on it.
template <typename T>
void inPicker(std::function<void(T*)> work) {
    whenModal<T>([work](T* picker) {
        QApplication::setActiveWindow(picker);
        QCoreApplication::processEvents();
        work(picker);
        if (picker->isVisible()) {
            ADD_FAILURE() << "the picker is still open";
            picker->reject();
        }
    });
}

}  // namespace

class KeyboardEntryTest : public BillEditorFixture {
protected:
    void SetUp() override {
        widgetTestApp();
        BillEditorFixture::SetUp();
        dm_->inTransaction([](fb::Transaction& tx) {
            tx.execute(QStringLiteral("INSERT INTO ZLCKINFO(CKNAME, CKSTATE) VALUES('总仓', TRUE)"));
            tx.execute(QStringLiteral(
                "INSERT INTO ZLEMPLOYEE(EMPCODE, EMPNAME, EMPSTATE) VALUES('E00001', '王五', TRUE)"));
            tx.execute(
                QStringLiteral("INSERT INTO ZLCUSTOM(CUSCODE, CUSNAME, CUSADDR, CUSSTATE) "
                               "VALUES('K00001', '甲公司', '北京路1号', TRUE)"));
            const char* const goods[][4] = {{"S00001", "矿泉水", "6901234567892", "KQS"},
                                            {"S00002", "方便面", "6920000000002", "FBM"},
                                            {"S00003", "食用油", "6930000000003", "SYY"}};
            for (const auto& g : goods)
                tx.execute(QStringLiteral(
                               "INSERT INTO ZLSPINFO(SPCODE, SPNAME, SPSN, IMCODE, SPDW, SPINPRICE, SPSTATE) "
                               "VALUES(:c, :n, :sn, :im, '个', 4, TRUE)"),
                           {{QStringLiteral("c"), QString::fromLatin1(g[0])},
                            {QStringLiteral("n"), QString::fromUtf8(g[1])},
                            {QStringLiteral("sn"), QString::fromLatin1(g[2])},
                            {QStringLiteral("im"), QString::fromLatin1(g[3])}});
        });
        session_.DefaultCK = QStringLiteral("总仓");
        session_.DefaultEmp.clear();
    }
    void TearDown() override {
        BillEditorFixture::TearDown();
    }

    // One line: the text in the code cell, Enter, the quantity, Enter through to the next row.
    void enterLine(TfrmCKJHBill& editor, int row, const QString& text, const QString& qty) {
        ASSERT_EQ(editor.currentRow(), row);
        ASSERT_EQ(editor.currentCol(), BillGrid::ColCode);
        type(text);
        key(Qt::Key_Return);
        ASSERT_EQ(editor.currentRow(), row) << text.toStdString();
        ASSERT_EQ(editor.currentCol(), BillGrid::ColQty) << text.toStdString();
        type(qty);
        for (int i = 0; i < 5; ++i) key(Qt::Key_Return);  // price, discount, discounted price, note, next row
        ASSERT_EQ(editor.currentRow(), row + 1);
    }
};

TEST_F(KeyboardEntryTest, AWholeReceiptByKeysAlone) {
    TfrmCKJHBill editor(*dm_, nullptr);
    ASSERT_TRUE(editor.AddRecord());
    editor.show();
    QApplication::setActiveWindow(&editor);
    QCoreApplication::processEvents();
    for (const auto& [button, keyName] : {std::pair{"btnAdd", "F2"}, std::pair{"btnSave", "Ctrl+S"},
                                          std::pair{"btnSH", "F9"}, std::pair{"btnPrint", "Ctrl+P"}})
        EXPECT_TRUE(
            editor.findChild<QPushButton*>(QLatin1String(button))->toolTip().contains(QLatin1String(keyName)))
            << button;

    // The header, picker by picker. The unit picker opens on F4 with the focus in its key box.
    ASSERT_EQ(focused(), editor.findChild<QLineEdit*>(QStringLiteral("edtCustom")));
    inPicker<TfrmSelectCustom>([](TfrmSelectCustom* picker) {
        EXPECT_EQ(focused(), picker->edtCustom);
        type(QStringLiteral("K00001"));
        key(Qt::Key_Return);  // search
        key(Qt::Key_Down);    // into the rows
        EXPECT_EQ(focused(), picker->gdGrid);
        key(Qt::Key_Return);  // choose
    });
    key(Qt::Key_F4);
    QApplication::setActiveWindow(&editor);
    EXPECT_EQ(editor.document().header.custom, QStringLiteral("K00001)甲公司"));
    EXPECT_EQ(editor.document().header.addr, QStringLiteral("北京路1号"));

    for (int i = 0; i < 4; ++i) key(Qt::Key_Tab);  // address, phone, contact, handler
    ASSERT_EQ(focused(), editor.findChild<QLineEdit*>(QStringLiteral("edtEmp")));
    inPicker<TfrmSelectEmp>([](TfrmSelectEmp* picker) {
        EXPECT_EQ(focused(), picker->edtCustom);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    key(Qt::Key_Down, Qt::AltModifier);
    QApplication::setActiveWindow(&editor);
    EXPECT_EQ(editor.document().header.emp, QStringLiteral("王五"));

    key(Qt::Key_Tab);  // settlement method
    key(Qt::Key_Tab);  // receipt type: typing opens its list
    ASSERT_EQ(focused(), editor.findChild<QLineEdit*>(QStringLiteral("edtShType")));
    inPicker<TfrmGroup>([](TfrmGroup* group) {
        EXPECT_EQ(focused(), group->DBGrid);
        key(Qt::Key_Return);
    });
    type(QStringLiteral("c"));
    QApplication::setActiveWindow(&editor);
    EXPECT_EQ(editor.document().header.shType, QStringLiteral("采购入库"));

    for (int i = 0; i < 3; ++i) key(Qt::Key_Tab);  // order number, invoice number, note
    ASSERT_EQ(focused(), editor.findChild<QLineEdit*>(QStringLiteral("edtNote")));
    type(QStringLiteral("by keys"));

    // Into the grid: Tab and Shift+Tab walk the typed cells only, and lead back to the header.
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), editor.grid());
    EXPECT_EQ(editor.currentCol(), BillGrid::ColCode);
    key(Qt::Key_Tab);
    EXPECT_EQ(editor.currentCol(), BillGrid::ColQty);
    key(Qt::Key_Backtab);
    EXPECT_EQ(editor.currentCol(), BillGrid::ColCode);
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), editor.findChild<QLineEdit*>(QStringLiteral("edtNote")));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), editor.grid());

    // Three lines by code, bar code and mnemonic: each names one goods item, so no picker opens.
    enterLine(editor, 1, QStringLiteral("S00003"), QStringLiteral("3"));
    enterLine(editor, 2, QStringLiteral("6901234567892"), QStringLiteral("2"));
    enterLine(editor, 3, QStringLiteral("FBM"), QStringLiteral("5"));
    const BillGrid& grid = editor.document().grid;
    EXPECT_EQ(grid.lineCount(), 3);
    EXPECT_EQ(grid.cell(1, BillGrid::ColName), QStringLiteral("食用油"));
    EXPECT_EQ(grid.cell(2, BillGrid::ColName), QStringLiteral("矿泉水"));
    EXPECT_EQ(grid.cell(3, BillGrid::ColName), QStringLiteral("方便面"));
    EXPECT_EQ(editor.document().header.sumMoney, QStringLiteral("40.00"));  // (3 + 2 + 5) x 4
    EXPECT_TRUE(prompts_.calls().isEmpty()) << prompts_.transcript().join('\n').toStdString();

    // Save, then approve.
    QApplication::setActiveWindow(&editor);
    prompts_.answerYesNo(false);
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(editor.document().header.code.isEmpty()) << prompts_.transcript().join('\n').toStdString();
    key(Qt::Key_F9);
    EXPECT_EQ(prompts_.texts(),
              (QStringList{QStringLiteral("单据保存成功，审核后单据正式生效，是否审核？"),
                           QStringLiteral("审核成功"), QStringLiteral("审核成功，本单据已生效！")}));

    const DataSet head = con().query(
        QStringLiteral("SELECT CUSNAME, BILLMAN, SHTYPE, BILLNOTE, ISSH, BILLMONEY FROM BUSBILL"));
    ASSERT_EQ(head.rowCount(), 1);
    EXPECT_EQ(head.value(0, 0).toString(), QStringLiteral("甲公司"));
    EXPECT_EQ(head.value(0, 1).toString(), QStringLiteral("王五"));
    EXPECT_EQ(head.value(0, 2).toString(), QStringLiteral("采购入库"));
    EXPECT_EQ(head.value(0, 3).toString(), QStringLiteral("by keys"));
    EXPECT_TRUE(head.value(0, 4).toBool());
    EXPECT_EQ(head.value(0, 5).value<Decimal>(), dec("40"));
    const DataSet stock = con().query(QStringLiteral("SELECT SPCODE, SPQTY FROM STOCKINFO ORDER BY SPCODE"));
    ASSERT_EQ(stock.rowCount(), 3);
    EXPECT_EQ(stock.value(0, 1).value<Decimal>(), dec("2"));
    EXPECT_EQ(stock.value(1, 1).value<Decimal>(), dec("5"));
    EXPECT_EQ(stock.value(2, 1).value<Decimal>(), dec("3"));
}
