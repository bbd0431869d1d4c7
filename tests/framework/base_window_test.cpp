/*
 * Checks the keyboard and cursor behaviour that the base window gives every window built on it.
 * Enter moves focus to the next enabled, visible control while that control still sees the key,
 * and a memo keeps Enter for itself. Enter presses a focused button, a window can switch the focus
 * move off, and focus wraps inside a page embedded in another widget, where Esc does not close it.
 * Push and tool buttons get the hand cursor when the window is shown. Each test builds a fresh
 * SampleWindow and shows it so focus and visibility take effect, then drives keys through
 * pressKey.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/base_window.h"
#include "widget_test_support.h"

namespace {

// A small input window: three edits with a disabled and a hidden one in between, a memo, a button.
class SampleWindow : public TfrmBase {
public:
    // Adds the four edits in tab order, so once the disabled and hidden edits are passed over,
    // edtCode's next stop is edtName; the memo, button, tool button and check box follow in that
    // order.
    SampleWindow() {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** edit : {&edtCode, &edtDisabled, &edtHidden, &edtName}) {
            *edit = new QLineEdit(this);
            layout->addWidget(*edit);
        }
        edtDisabled->setEnabled(false);
        edtHidden->hide();
        mmNote = new QPlainTextEdit(this);
        layout->addWidget(mmNote);
        btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
        layout->addWidget(btnSave);
        tbTool = new QToolButton(this);
        layout->addWidget(tbTool);
        cbxLike = new QCheckBox(QStringLiteral("精确查询"), this);
        layout->addWidget(cbxLike);
    }
    QLineEdit* edtCode = nullptr;
    QLineEdit* edtDisabled = nullptr;
    QLineEdit* edtHidden = nullptr;
    QLineEdit* edtName = nullptr;
    QPlainTextEdit* mmNote = nullptr;
    QPushButton* btnSave = nullptr;
    QToolButton* tbTool = nullptr;
    QCheckBox* cbxLike = nullptr;
};

}  // namespace

class BaseWindowTest : public ::testing::Test {
protected:
    // Widgets need an application object, so widgetTestApp is called once for the whole suite
    // before any window is built.
    static void SetUpTestSuite() { widgetTestApp(); }
};

TEST_F(BaseWindowTest, EnterMovesToTheNextUsableControlAndStillReachesTheEdit) {
    SampleWindow w;
    w.show();
    int returns = 0;
    // Counts returnPressed to prove the key reaches the edit as well as moving the focus.
    QObject::connect(w.edtCode, &QLineEdit::returnPressed, [&returns] { ++returns; });
    w.edtCode->setFocus();

    pressKey(w.edtCode, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.edtName);  // disabled and hidden edits are skipped
    EXPECT_EQ(returns, 1);                  // the edit's own Enter handling still runs

    // Keypad Enter arrives with KeypadModifier and must move the focus just as Return does.
    pressKey(w.edtName, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.focusWidget(), w.mmNote);
}

TEST_F(BaseWindowTest, MemoKeepsEnterForNewLines) {
    SampleWindow w;
    w.show();
    w.mmNote->setFocus();
    pressKey(w.mmNote, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.mmNote);
    // Two blocks means the Return went into the text as a line break instead of moving the focus.
    EXPECT_EQ(w.mmNote->blockCount(), 2);
}

TEST_F(BaseWindowTest, EnterOnAFocusedButtonPressesIt) {
    SampleWindow w;
    w.show();
    int clicks = 0;
    QObject::connect(w.btnSave, &QPushButton::clicked, [&clicks] { ++clicks; });
    w.btnSave->setFocus();
    pressKey(w.btnSave, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BaseWindowTest, WindowCanGiveEnterAnotherMeaning) {
    SampleWindow w;
    // Switched off before show, so the setting is in place by the time keys arrive.
    w.setEnterMovesFocus(false);
    w.show();
    w.edtCode->setFocus();
    pressKey(w.edtCode, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.edtCode);
}

TEST_F(BaseWindowTest, EmbeddedPageKeepsFocusAmongItsOwnControls) {
    QWidget mainWindow;
    auto* layout = new QVBoxLayout(&mainWindow);
    auto* outside = new QLineEdit(&mainWindow);
    layout->addWidget(outside);
    auto* page = new SampleWindow;
    // Qt::Widget makes the SampleWindow a child page inside mainWindow rather than a top-level
    // window, which is the case where focus must wrap and Esc must not close it.
    page->setWindowFlags(Qt::Widget);
    layout->addWidget(page);
    auto* after = new QLineEdit(&mainWindow);
    layout->addWidget(after);
    mainWindow.show();

    page->cbxLike->setFocus();
    pressKey(page->cbxLike, Qt::Key_Return);
    // cbxLike is the page's last control; the next stop is edtCode inside the page, not the line
    // edit after the page in the main window.
    EXPECT_EQ(mainWindow.focusWidget(), page->edtCode);  // wraps to the page's first control

    pressKey(page->edtCode, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());  // Esc does not close a page embedded in the main window
}

TEST_F(BaseWindowTest, ButtonsGetTheHandCursorWhenShown) {
    SampleWindow w;
    // Created after the constructor but before show, so the cursor has to be set at show time on
    // every button present then.
    auto* late = new QPushButton(QStringLiteral("更多"), &w);  // added by a page after the base
    w.show();
    EXPECT_EQ(w.btnSave->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.tbTool->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(late->cursor().shape(), Qt::PointingHandCursor);
    // The check box and the edit keep their own cursor: only push and tool buttons get the hand.
    EXPECT_NE(w.cbxLike->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(w.edtCode->cursor().shape(), Qt::PointingHandCursor);
}
