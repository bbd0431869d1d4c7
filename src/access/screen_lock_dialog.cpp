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

void TfrmLockSys::BitBtn1Click() {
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
    dm_.disconnect();
    leaving_ = true;
    done(QDialog::Rejected);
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
    event->ignore();
    ShowWarning(ScreenLock::refuseCloseText());
}
