/*
 * Runs the modal lock dialog over the window it is opened on. On show it lays a gray cover label
 * over the parent's top-level window and keeps it sized through an event filter; done deletes the
 * cover. Unlock hands the typed text to ScreenLock, and exit asks, disconnects the data module and
 * calls endProgram_. leaving_ is set only on those two paths, and reject and closeEvent refuse
 * while it is false, so Esc and the window close only warn.
 */
#include "access/screen_lock_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/enter_key_action.h"
#include "access/rules/screen_lock.h"
#include "core/prompter.h"
#include "data/data_module.h"

TfrmLockSys::TfrmLockSys(Tdm& dm, QWidget* parent)
    : TfrmBase(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dm_(dm),
      endProgram_([] { QCoreApplication::exit(0); }) {
    setObjectName(QStringLiteral("frmLockSys"));
    setWindowTitle(QStringLiteral("系统锁定"));
    setMinimumWidth(360);
    setModal(true);
    auto* label = new QLabel(QStringLiteral("系统已锁定，请输入密码："), this);
    edtPWD = new QLineEdit(this);
    edtPWD->setObjectName(QStringLiteral("edtPWD"));
    edtPWD->setEchoMode(QLineEdit::Password);
    BitBtn1 = new QPushButton(QStringLiteral("解锁"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // With autoDefault off, Enter in the password field does not press a focused button through
    // the dialog's default button handling; it goes only through the Enter binding.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("退出系统"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edtPWD);
    layout->addLayout(buttons);

    EnterKeyAction::bind(edtPWD, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmLockSys::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmLockSys::BitBtn2Click);
}

void TfrmLockSys::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    QWidget* behind = parentWidget() ? parentWidget()->window() : nullptr;
    // Nothing to cover without a parent window, and a cover left from an earlier show is not made
    // twice.
    if (!behind || cover_) return;
    // The data behind the dialog is not readable while the program is locked.
    cover_ = new QLabel(QStringLiteral("系统锁定"), behind);
    cover_->setObjectName(QStringLiteral("pnlLockCover"));
    static_cast<QLabel*>(cover_.data())->setAlignment(Qt::AlignCenter);
    cover_->setAutoFillBackground(true);
    cover_->setStyleSheet(QStringLiteral(
        "QLabel#pnlLockCover { background-color: rgb(64, 64, 64); color: white; font-size: 28px; }"));
    cover_->setGeometry(behind->rect());
    cover_->show();
    cover_->raise();
    // The filter on the covered window keeps the cover the size of that window.
    behind->installEventFilter(this);
}

bool TfrmLockSys::eventFilter(QObject* watched, QEvent* event) {
    if (cover_ && watched == cover_->parentWidget() && event->type() == QEvent::Resize)
        cover_->setGeometry(cover_->parentWidget()->rect());
    return TfrmBase::eventFilter(watched, event);
}

void TfrmLockSys::done(int result) {
    // cover_ is a QPointer, so it is null if its window was destroyed, and deleting null does
    // nothing.
    delete cover_;
    TfrmBase::done(result);
}

void TfrmLockSys::BitBtn1Click() {
    // On refusal the password stays selected in the focused field, ready to be typed over.
    if (!ScreenLock(dm_.session()).unlock(edtPWD->text())) {
        edtPWD->setFocus();
        edtPWD->selectAll();
        return;
    }
    edtPWD->clear();
    leaving_ = true;
    accept();
}

void TfrmLockSys::BitBtn2Click() {
    if (!AskYesNo(ScreenLock::exitQuestion())) return;
    exitChosen_ = true;
    // The data module is disconnected before the dialog closes and before the end callback runs.
    dm_.disconnect();
    leaving_ = true;
    done(QDialog::Rejected);
    // An empty endProgram_, e.g. after setEndProgram with an empty function, is skipped, so only
    // the dialog closes.
    if (endProgram_) endProgram_();
}

void TfrmLockSys::reject() {
    // Esc and the window manager's close come here; only the two buttons leave.
    if (leaving_) {
        TfrmBase::reject();
        return;
    }
    ShowWarning(ScreenLock::refuseCloseText());
}

void TfrmLockSys::closeEvent(QCloseEvent* event) {
    if (leaving_) {
        TfrmBase::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window open.
    event->ignore();
    ShowWarning(ScreenLock::refuseCloseText());
}
