// The bill editor as a window: closing with unsaved changes, read-only state, size on the screen,
// the cells' number formats and buttons.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "bill_editor_fixture.h"
#include "bills/issue_bill_editor.h"
#include "bills/receipt_bill_editor.h"
#include "bills/rules/bill_grid.h"
#include "framework/widget_test_support.h"
#include "scripted_choosers.h"

namespace {

const QString kWarehouse = QStringLiteral("总仓");
const QString kExitQuestion = QStringLiteral("单据尚未保存，是否退出？");

QSize availableScreen() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }

}  // namespace

class BillEditorWindowTest : public BillEditorFixture {
protected:
    void SetUp() override {
        widgetTestApp();
        BillEditorFixture::SetUp();
        con().execute(QStringLiteral("INSERT INTO ZLCKINFO(CKNAME, CKSTATE) VALUES('总仓', TRUE)"));
        session_.DefaultCK = kWarehouse;
    }

    // An issue bill of one line (2 x 5) stored and left unapproved.
    QString storeIssue() {
        BillHeader h = header(BillKind::Issue);
        return BillStore(*dm_).insertBill(h, {line(1, QStringLiteral("S00001"), "2", "5")});
    }

    static void fillHeader(BillEditorDocument& doc) {
        doc.header.emp = QStringLiteral("王五");
        doc.header.custom = QStringLiteral("K00001)甲公司");
        doc.header.shType = QStringLiteral("销售");
        doc.header.warehouse = kWarehouse;
    }

    static void show(QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }

    static void pressEscape(QWidget& window) {
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    ScriptedChoosers choosers_;
};

// Esc and "关闭" ask before they throw typed work away; what is stored or only viewed closes at once.
TEST_F(BillEditorWindowTest, ClosingAsksOnlyWhenChangesWouldBeLost) {
    const QString stored = storeIssue();
    struct Case {
        const char* what;
        std::function<bool(TfrmSXCHBill&)> open;
        std::function<void(TfrmSXCHBill&)> work;
        bool asks;
    };
    const Case cases[] = {
        {"new bill, nothing typed", [](TfrmSXCHBill& e) { return e.AddRecord(); }, [](TfrmSXCHBill&) {},
         false},
        {"new bill, a note typed", [](TfrmSXCHBill& e) { return e.AddRecord(); },
         [](TfrmSXCHBill& e) {
             typeKeys(e.findChild<QLineEdit*>(QStringLiteral("edtNote")), QStringLiteral("急"));
         },
         true},
        {"new bill, a code typed and the cell still open", [](TfrmSXCHBill& e) { return e.AddRecord(); },
         [](TfrmSXCHBill& e) {
             e.setCurrentCell(1, BillGrid::ColCode);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
         },
         true},
        {"stored bill opened for editing, untouched", [&](TfrmSXCHBill& e) { return e.EditRecord(stored); },
         [](TfrmSXCHBill&) {}, false},
        {"stored bill, quantity changed", [&](TfrmSXCHBill& e) { return e.EditRecord(stored); },
         [](TfrmSXCHBill& e) {
             e.setCurrentCell(1, BillGrid::ColQty);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         },
         true},
        {"viewed bill", [&](TfrmSXCHBill& e) { return e.ViewRecord(stored); }, [](TfrmSXCHBill&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts_.clear();
        TfrmSXCHBill editor(*dm_, &choosers_);
        ASSERT_TRUE(c.open(editor));
        show(editor);
        c.work(editor);
        QCoreApplication::processEvents();
        if (c.asks) {
            prompts_.answerYesNo(false);  // 否: the editor stays with the work
            editor.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(prompts_.texts(), QStringList{kExitQuestion});
            prompts_.answerYesNo(true);
            pressEscape(editor);
            EXPECT_EQ(prompts_.texts(), (QStringList{kExitQuestion, kExitQuestion}));
        } else {
            pressEscape(editor);
            EXPECT_TRUE(prompts_.calls().isEmpty()) << prompts_.transcript().join('\n').toStdString();
        }
        EXPECT_FALSE(editor.isVisible());
    }

    // Saved in the editor: it closes without a question.
    prompts_.clear();
    TfrmSXCHBill editor(*dm_, &choosers_);
    ASSERT_TRUE(editor.AddRecord());
    show(editor);
    fillHeader(editor.document());
    editor.document().grid.setCell(1, BillGrid::ColCode, QStringLiteral("S00002"));
    editor.document().grid.setCell(1, BillGrid::ColName, QStringLiteral("商品2"));
    editor.document().grid.setCell(1, BillGrid::ColQty, QStringLiteral("1"));
    editor.document().grid.setCell(1, BillGrid::ColPrice, QStringLiteral("3"));
    editor.document().grid.setCell(1, BillGrid::ColJk, QStringLiteral("1"));
    editor.document().recalculate(1, BillGrid::ColQty);
    editor.refreshView();
    prompts_.answerYesNo(false);  // not approved now
    editor.SaveBill();
    ASSERT_FALSE(editor.document().header.code.isEmpty());
    prompts_.clear();
    pressEscape(editor);
    EXPECT_TRUE(prompts_.calls().isEmpty());
    EXPECT_FALSE(editor.isVisible());
}

// Once approved, or when only viewed, nothing of the bill takes typing any more.
TEST_F(BillEditorWindowTest, AnApprovedOrViewedBillTakesNoTyping) {
    const QString stored = storeIssue();
    const auto assertLocked = [](TfrmSXCHBill& editor) {
        for (QLineEdit* e : editor.findChildren<QLineEdit*>()) {
            if (editor.grid()->isAncestorOf(e)) continue;  // cell editors are the grid's
            EXPECT_TRUE(e->isReadOnly() || !e->isEnabled()) << e->objectName().toStdString();
        }
        for (QWidget* w : {static_cast<QWidget*>(editor.findChild<QComboBox*>(QStringLiteral("cbbStock"))),
                           static_cast<QWidget*>(editor.findChild<QDateEdit*>(QStringLiteral("dDate")))})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        auto* addr = editor.findChild<QLineEdit*>(QStringLiteral("edtAddr"));
        const QString before = addr->text();
        typeKeys(addr, QStringLiteral("北京"));
        EXPECT_EQ(addr->text(), before);
        EXPECT_FALSE(editor.grid()->model()->flags(editor.grid()->model()->index(0, BillGrid::ColQty)) &
                     Qt::ItemIsEditable);
    };

    {
        SCOPED_TRACE("approved in the editor");
        TfrmSXCHBill editor(*dm_, &choosers_);
        ASSERT_TRUE(editor.EditRecord(stored));
        show(editor);
        prompts_.answerYesNo(true);  // approve now
        editor.SaveBill();
        ASSERT_TRUE(editor.document().controls().approvedMark)
            << prompts_.transcript().join('\n').toStdString();
        assertLocked(editor);
    }
    {
        SCOPED_TRACE("viewed");
        TfrmSXCHBill editor(*dm_, &choosers_);
        ASSERT_TRUE(editor.ViewRecord(stored));
        show(editor);
        assertLocked(editor);
    }
}

// A size stored by an earlier run on a larger screen (or by a window a long name had widened)
// never puts the editor past the screen, and is written back cut down to it. Without a stored
// size the editor takes most of the screen.
TEST_F(BillEditorWindowTest, TheEditorFitsTheScreen) {
    const QSize screen = availableScreen();
    const QString file = session_.gridLayoutDir() + QStringLiteral("TfrmSXCHBill.ini");
    {
        TfrmSXCHBill editor(*dm_, &choosers_);
        ASSERT_TRUE(editor.AddRecord());
        show(editor);
        EXPECT_LE(editor.width(), screen.width());
        EXPECT_GE(editor.width(), qMin(screen.width(), screen.width() * 9 / 10 - 1));
        EXPECT_GE(editor.height(), qMin(screen.height(), screen.height() * 9 / 10 - 1));
        editor.reject();
    }
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("FormXY/x"), 4107);
        ini.setValue(QStringLiteral("FormXY/Y"), 2999);
    }
    {
        TfrmSXCHBill editor(*dm_, &choosers_);
        ASSERT_TRUE(editor.AddRecord());
        show(editor);
        EXPECT_LE(editor.width(), screen.width());
        EXPECT_LE(editor.height(), screen.height());
        editor.resize(5000, 4000);  // what a window manager could still do
        editor.reject();
    }
    QSettings ini(file, QSettings::IniFormat);
    EXPECT_LE(ini.value(QStringLiteral("FormXY/x")).toInt(), screen.width());
    EXPECT_LE(ini.value(QStringLiteral("FormXY/Y")).toInt(), screen.height());
}

// A warehouse named with 300 characters (as an old account set may hold) is listed in the
// warehouse box without widening the editor.
TEST_F(BillEditorWindowTest, ALongWarehouseNameDoesNotWidenTheEditor) {
    const QString longName = QString(300, QChar(0x4ED3));  // 仓
    con().execute(QStringLiteral("INSERT INTO ZLCKINFO(CKNAME, CKSTATE) VALUES(:n, TRUE)"),
                  {{QStringLiteral("n"), longName}});
    session_.DefaultCK = longName;
    TfrmSXCHBill editor(*dm_, &choosers_);
    ASSERT_TRUE(editor.AddRecord());
    show(editor);
    auto* box = editor.findChild<QComboBox*>(QStringLiteral("cbbStock"));
    ASSERT_GE(box->findText(longName), 0);
    EXPECT_LE(editor.minimumSizeHint().width(), availableScreen().width());
    EXPECT_LE(editor.width(), availableScreen().width());
    editor.reject();
}

// A number typed into a cell takes the column's format once the cell is left, and the "..." of the
// price cell never lies over the text being typed.
TEST_F(BillEditorWindowTest, TypedNumbersTakeTheirFormatAndTheButtonLeavesRoom) {
    const QString stored = storeIssue();
    TfrmSXCHBill editor(*dm_, &choosers_);
    ASSERT_TRUE(editor.EditRecord(stored));
    show(editor);
    editor.setCurrentCell(1, BillGrid::ColPrice);
    auto* button = editor.findChild<QToolButton*>(QStringLiteral("btnPrice"));
    ASSERT_TRUE(button->isVisible());
    QTest::keyClicks(editor.grid(), QStringLiteral("8"));
    QWidget* cellEditor = QApplication::focusWidget();
    ASSERT_NE(cellEditor, nullptr);
    ASSERT_TRUE(editor.grid()->viewport()->isAncestorOf(cellEditor));
    EXPECT_FALSE(cellEditor->geometry().intersects(button->geometry()))
        << cellEditor->geometry().right() << " / " << button->geometry().left();
    QTest::keyClick(cellEditor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    const BillGrid& grid = editor.document().grid;
    EXPECT_EQ(grid.cell(1, BillGrid::ColPrice), "8.00");
    EXPECT_EQ(grid.cell(1, BillGrid::ColJkPrice), "8.00");
    EXPECT_EQ(grid.cell(1, BillGrid::ColMoney), "16.00");
    prompts_.answerYesNo(true);
    editor.reject();
}
