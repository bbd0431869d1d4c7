/*
 * Exercises DialogPrompter, which answers ShowInfo, ShowWarning, ShowError, AskYesNo, ShowNotice
 * and prompter() calls with real dialogs. Each test first registers a whenModal callback that
 * inspects the next modal dialog and closes it, then makes the blocking call that opens that
 * dialog. The fixture installs a plain DialogPrompter per test through ScopedPrompter, and the
 * printer test stacks a subclass with a fixed printer list over it. Cases cover message captions,
 * buttons and kinds, text and password input, the choosers with the replace question, printer
 * choice, and messages shown while a wait or busy panel is up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTemporaryDir>

#include <QWindow>

#include "support/scripted_prompter.h"
#include "framework/busy_scope.h"
#include "framework/dialog_prompter.h"
#include "framework/msg_dialog.h"
#include "framework/process_panel.h"
#include "widget_test_support.h"

namespace {

// Snapshot of a message dialog, taken inside the whenModal callback before the key closes it.
struct SeenMessage {
    QString title;
    QString text;
    QString okText;
    bool cancelShown = false;
    TfrmMsgDialog::Kind kind = TfrmMsgDialog::Kind::Info;
};

// Answers the next message dialog with a key and remembers what it showed.
void answerMessage(SeenMessage& seen, int key) {
    // Must be registered before the call that opens the dialog, since that call blocks until the
    // dialog closes. seen is captured by reference and must outlive that call; key is captured by
    // value.
    whenModal<TfrmMsgDialog>([&seen, key](TfrmMsgDialog* d) {
        seen = {d->lbTitle->text(), d->lbMsg->text(), d->btnOK->text(), d->btnCancel->isVisible(), d->kind()};
        pressKey(d, key);
    });
}

// Only visible buttons count, and sorting makes the comparison independent of their layout order.
QStringList buttonTexts(QWidget* dialog) {
    QStringList texts;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isVisible()) texts << b->text();
    texts.sort();
    return texts;
}

// Supplies its own printer list, so the printer test does not depend on the printers of the
// machine it runs on.
class FixedPrinters : public DialogPrompter {
public:
    QStringList printers;

protected:
    QStringList availablePrinters() const override { return printers; }
};

}  // namespace

class DialogPrompterTest : public ::testing::Test {
protected:
    // One application serves the whole suite. dialogs is declared before use, so it exists before
    // ScopedPrompter installs it.
    static void SetUpTestSuite() { widgetTestApp(); }
    DialogPrompter dialogs;
    ScopedPrompter use{dialogs};
};

// One row of the message table: the call to make, the key that answers it, and what the dialog
// must have shown and returned.
struct MessageCase {
    const char* what;
    std::function<bool()> call;
    int key;
    QString title;
    QString okText;
    bool cancelShown;
    TfrmMsgDialog::Kind kind;
    bool answer;
};

TEST_F(DialogPrompterTest, MessageFunctionsShowTheirCaptionButtonsAndAnswer) {
    const QString text = QStringLiteral("文本");
    // Return answers AskYesNo with true and Escape with false. The calls that return nothing
    // report false, so every case fits one table, and ShowNotice alone takes its title from the
    // caller.
    const MessageCase cases[] = {
        {"info", [&] { ShowInfo(text); return false; }, Qt::Key_Return, QStringLiteral("友情提示"),
         QStringLiteral("关闭"), false, TfrmMsgDialog::Kind::Info, false},
        {"warning", [&] { ShowWarning(text); return false; }, Qt::Key_Escape, QStringLiteral("系统警告"),
         QStringLiteral("关闭"), false, TfrmMsgDialog::Kind::Warning, false},
        {"error", [&] { ShowError(text); return false; }, Qt::Key_Return, QStringLiteral("错误提示"),
         QStringLiteral("关闭"), false, TfrmMsgDialog::Kind::Error, false},
        {"question yes", [&] { return AskYesNo(text); }, Qt::Key_Return, QStringLiteral("系统询问"),
         QStringLiteral("是"), true, TfrmMsgDialog::Kind::Question, true},
        {"question esc", [&] { return AskYesNo(text); }, Qt::Key_Escape, QStringLiteral("系统询问"),
         QStringLiteral("是"), true, TfrmMsgDialog::Kind::Question, false},
        {"notice", [&] { ShowNotice(QStringLiteral("友情提示"), text); return false; }, Qt::Key_Return,
         QStringLiteral("友情提示"), QStringLiteral("是"), true, TfrmMsgDialog::Kind::Notice, false},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        SeenMessage seen;
        answerMessage(seen, c.key);
        EXPECT_EQ(c.call(), c.answer);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.okText, c.okText);
        EXPECT_EQ(seen.cancelShown, c.cancelShown);
        EXPECT_EQ(seen.kind, c.kind);
        // Checks that the key closed the dialog before the call returned.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(DialogPrompterTest, InputBoxIsInChineseAndAnswersTheTypedText) {
    QString seenTitle, seenLabel, seenDefault;
    QStringList seenButtons;
    whenModal<QInputDialog>([&](QInputDialog* d) {
        seenTitle = d->windowTitle();
        seenLabel = d->labelText();
        seenDefault = d->textValue();
        seenButtons = buttonTexts(d);
        d->setTextValue(QStringLiteral("300"));
        d->accept();
    });
    // value is both the default shown in the box and where the typed answer comes back.
    QString value = QStringLiteral("100");
    EXPECT_TRUE(prompter().inputText(QStringLiteral("修改页记录"),
                                     QStringLiteral("请输入每页显示的行数\n\r建议取值500以下"), value));
    EXPECT_EQ(value, QStringLiteral("300"));
    EXPECT_EQ(seenTitle, QStringLiteral("修改页记录"));
    // The \n\r in the prompt reaches the label as a single line break.
    EXPECT_EQ(seenLabel, QStringLiteral("请输入每页显示的行数\n建议取值500以下"));
    EXPECT_EQ(seenDefault, QStringLiteral("100"));
    EXPECT_EQ(seenButtons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
}

TEST_F(DialogPrompterTest, CancelledPasswordBoxKeepsTheValueAndHidesTheTyping) {
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModal<QInputDialog>([&](QInputDialog* d) {
        echo = d->textEchoMode();
        d->setTextValue(QStringLiteral("946"));
        d->reject();
    });
    QString value;
    // On reject the call returns false and leaves value as it was, even though 946 was typed.
    EXPECT_FALSE(prompter().inputPassword(QStringLiteral("账套密码"), QStringLiteral("输入账套密码:"), value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(echo, QLineEdit::Password);
}

TEST_F(DialogPrompterTest, SaveChooserAddsTheSuffixAndAsksBeforeReplacing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("商品.xlsx")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The filter is written as description|pattern; a name typed without a suffix gets .xlsx from
    // the pattern.
    const QString filter = QStringLiteral("Excel文件|*.xlsx");

    QString seenAccept;
    whenModal<QFileDialog>([&](QFileDialog* d) {
        seenAccept = d->labelText(QFileDialog::Accept);
        d->selectFile(QStringLiteral("出库单"));
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the name
    });
    EXPECT_EQ(prompter().saveFileName(QStringLiteral("导出"), dir.path(), filter),
              dir.filePath(QStringLiteral("出库单.xlsx")));
    EXPECT_EQ(seenAccept, QStringLiteral("保存"));

    // An existing file: 否 goes back to the chooser, which is then cancelled.
    SeenMessage question;
    int chooserRuns = 0;
    // std::function lets the callback register itself again. The first run has the replace
    // question answered with Escape (否), sends the reopened chooser back to this callback and
    // picks the existing 商品. The second run cancels.
    std::function<void(QFileDialog*)> pickExisting = [&](QFileDialog* d) {
        ++chooserRuns;
        if (chooserRuns == 1) {
            answerMessage(question, Qt::Key_Escape);
            whenModal<QFileDialog>(pickExisting);
            d->selectFile(QStringLiteral("商品"));
            static_cast<QDialog*>(d)->accept();
        } else {
            d->reject();
        }
    };
    whenModal<QFileDialog>(pickExisting);
    // Cancelling the reopened chooser yields an empty name, and the question names the file with
    // its added suffix.
    EXPECT_TRUE(prompter().saveFileName(QString(), dir.path(), filter).isEmpty());
    EXPECT_EQ(chooserRuns, 2);
    EXPECT_EQ(question.title, QStringLiteral("系统询问"));
    EXPECT_TRUE(question.text.contains(QStringLiteral("商品.xlsx"))) << question.text.toStdString();

    // 是 replaces it.
    whenModal<QFileDialog>([&](QFileDialog* d) {
        // Return answers the replace question with 是, so the existing path comes back as chosen.
        answerMessage(question, Qt::Key_Return);
        d->selectFile(QStringLiteral("商品.xlsx"));
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the name
    });
    EXPECT_EQ(prompter().saveFileName(QString(), dir.path(), filter), dir.filePath(QStringLiteral("商品.xlsx")));
}

TEST_F(DialogPrompterTest, OpenAndFolderChoosers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("goods.xls"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QString seenTitle;
    whenModal<QFileDialog>([&](QFileDialog* d) {
        seenTitle = d->windowTitle();
        d->selectFile(file);
        static_cast<QDialog*>(d)->accept();
    });
    // With no title given, the open chooser is titled 打开文件.
    EXPECT_EQ(prompter().openFileName(QString(), dir.path(), QStringLiteral("Excel文件 (*.xls *.xlsx)")), file);
    EXPECT_EQ(seenTitle, QStringLiteral("打开文件"));

    whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_TRUE(prompter().openFileName(QStringLiteral("导入"), dir.path(), QString()).isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Backup")));
    whenModal<QFileDialog>([&](QFileDialog* d) {
        seenTitle = d->windowTitle();
        d->selectFile(dir.filePath(QStringLiteral("Backup")));
        static_cast<QDialog*>(d)->accept();
    });
    // Compared as QDir, so separator or trailing-slash differences do not matter.
    EXPECT_EQ(QDir(prompter().folderName(QStringLiteral("选择备份目录"), dir.path())),
              QDir(dir.filePath(QStringLiteral("Backup"))));
    EXPECT_EQ(seenTitle, QStringLiteral("选择备份目录"));
}

TEST_F(DialogPrompterTest, PrinterChoiceStartsAtTheCurrentPrinter) {
    FixedPrinters printers;
    printers.printers = {QStringLiteral("HP LaserJet"), QStringLiteral("Epson LQ-630K")};
    // Installed over the fixture's prompter for the rest of this test.
    ScopedPrompter usePrinters(printers);

    QString seenTitle, seenStart;
    whenModal<QDialog>([&](QDialog* d) {
        seenTitle = d->windowTitle();
        // The combo box is found by its object name cbbPrinter and must start on the printer
        // passed in.
        auto* box = d->findChild<QComboBox*>(QStringLiteral("cbbPrinter"));
        ASSERT_NE(box, nullptr);
        seenStart = box->currentText();
        box->setCurrentIndex(0);
        d->accept();
    });
    EXPECT_EQ(prompter().choosePrinter(QStringLiteral("Epson LQ-630K")), QStringLiteral("HP LaserJet"));
    EXPECT_EQ(seenTitle, QStringLiteral("选择打印机"));
    EXPECT_EQ(seenStart, QStringLiteral("Epson LQ-630K"));

    whenModal<QDialog>([](QDialog* d) { d->reject(); });
    EXPECT_TRUE(prompter().choosePrinter(QString()).isEmpty());

    // With no printers, a warning message is shown instead of the chooser and the result is empty.
    printers.printers.clear();
    SeenMessage warning;
    answerMessage(warning, Qt::Key_Return);
    EXPECT_TRUE(prompter().choosePrinter(QString()).isEmpty());
    EXPECT_EQ(warning.title, QStringLiteral("系统警告"));
}

TEST_F(DialogPrompterTest, MessagesDuringWaitOpenOverTheWorkingWindow) {
    TfrmBase owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    {
        WaitScope wait(QString(), QStringLiteral("正在存入数据，请稍后..."));
        ASSERT_NE(TfrmProcess::current(), nullptr);
        EXPECT_EQ(TfrmProcess::current()->Label1->text(), QStringLiteral("正在存入数据，请稍后..."));
        wait.setText(QStringLiteral("正在审核数据,请稍后..."));
        EXPECT_EQ(TfrmProcess::current()->Label1->text(), QStringLiteral("正在审核数据,请稍后..."));

        // The panel is made the active window, yet the error dialog must still be parented to
        // owner, the window active before the wait began.
        QApplication::setActiveWindow(TfrmProcess::current());
        QWidget* parent = nullptr;
        whenModal<TfrmMsgDialog>([&parent](TfrmMsgDialog* d) {
            parent = d->parentWidget();
            d->btnOK->click();
        });
        ShowError(QStringLiteral("保存失败"));
        EXPECT_EQ(parent, &owner);
    }
    // Leaving the scope removes the panel.
    EXPECT_EQ(TfrmProcess::current(), nullptr);
}

// A message in the middle of long work (a call to a server that failed) opens with no wait panel
// standing behind it and with the ordinary pointer; the work's panel and busy pointer come back
// with its next step, and both are gone when it ends.
TEST_F(DialogPrompterTest, AMessageDuringWorkHasNoWaitPanelBehindItAndTheOrdinaryPointer) {
    TfrmBase owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    {
        // BusyScope shows a panel and a wait cursor; the panel must already be exposed on screen
        // before the work continues.
        BusyScope busy(QStringLiteral("正在处理，请稍后......"));
        TfrmProcess* panel = TfrmProcess::current();
        ASSERT_NE(panel, nullptr);
        // On the screen with its text before the work goes on.
        ASSERT_NE(panel->windowHandle(), nullptr);
        EXPECT_TRUE(panel->windowHandle()->isExposed());

        bool panelShown = true;
        Qt::CursorShape pointer = Qt::WaitCursor;
        whenModal<TfrmMsgDialog>([&](TfrmMsgDialog* d) {
            panelShown = panel->isVisible();
            // No override cursor at all counts as the ordinary arrow.
            pointer = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            d->btnOK->click();
        });
        ShowError(QStringLiteral("无法连接到数据库服务器，请检查网络连接和服务器是否正常运行。"));
        EXPECT_FALSE(panelShown);
        EXPECT_EQ(pointer, Qt::ArrowCursor);
        // Once the message closes, the busy pointer is back.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        // changeText, as the work's next step, shows the same panel again rather than creating
        // another.
        TfrmProcess::changeText(QStringLiteral("正在重新连接..."));
        EXPECT_EQ(TfrmProcess::current(), panel);
        EXPECT_TRUE(panel->isVisible());
    }
    // Both the panel and the override cursor are gone after the scope ends.
    EXPECT_EQ(TfrmProcess::current(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
