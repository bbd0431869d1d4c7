/*
 * Lets the logged-in operator change his own password. Each time the dialog is shown, showEvent
 * reads the current operator's name into a read-only box. Saving passes that name with the old,
 * new and repeated passwords to PasswordChange::save and, by outcome, accepts or moves focus. The
 * dialog stays open after OperatorEmpty or Failed.
 */
#include "access/password_change_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/rules/operator_rules.h"
#include "access/rules/password_change.h"

namespace {

// Sets no length limit, so each box that needs one gets it after creation.
QLineEdit* passwordBox(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

TfrmModPWD::TfrmModPWD(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmModPWD"));
    setWindowTitle(QStringLiteral("修改当前用户密码"));
    setMinimumWidth(360);
    edtCurUser = new QLineEdit(this);
    edtCurUser->setObjectName(QStringLiteral("edtCurUser"));
    edtCurUser->setReadOnly(true);
    edtOldPWD = passwordBox(this, QStringLiteral("edtOldPWD"));
    edtNewPWD = passwordBox(this, QStringLiteral("edtNewPWD"));
    edtNewPWD2 = passwordBox(this, QStringLiteral("edtNewPWD2"));
    // The new password boxes hold at most what an operator password may have.
    edtNewPWD->setMaxLength(operator_rules::kMaxPasswordLength);
    edtNewPWD2->setMaxLength(operator_rules::kMaxPasswordLength);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前操作员"), edtCurUser);
    form->addRow(QStringLiteral("旧密码"), edtOldPWD);
    form->addRow(QStringLiteral("输入新密码"), edtNewPWD);
    form->addRow(QStringLiteral("再次输入新密码"), edtNewPWD2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmModPWD::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmModPWD::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    // Read at every show rather than in the constructor, so a reopened dialog shows whoever is
    // logged in then.
    edtCurUser->setText(PasswordChange(dm_).currentOperator());
    edtOldPWD->setFocus();
}

void TfrmModPWD::btnSaveClick() {
    // Each call builds a new PasswordChange on the data module; the name comes from the read-only
    // box.
    switch (PasswordChange(dm_).save(edtCurUser->text(), edtOldPWD->text(), edtNewPWD->text(), edtNewPWD2->text())) {
    case PasswordChange::Outcome::Changed: accept(); return;
    // Focus returns to the old password box for retyping.
    case PasswordChange::Outcome::OldWrong: edtOldPWD->setFocus(); return;
    case PasswordChange::Outcome::Mismatch:
        edtNewPWD2->setFocus();
        // Selecting the repeat lets it be retyped at once.
        edtNewPWD2->selectAll();
        return;
    case PasswordChange::Outcome::OperatorEmpty:
    // The dialog stays open and no field gets focus.
    case PasswordChange::Outcome::Failed: return;
    }
}
