/*
 * Builds the recovery dialog by hand and leaves every decision to PasswordRecovery. fillQuestion
 * looks up the question stored for the typed operator name. btnYesClick submits name, question and
 * answer, then moves focus to the box the outcome points at. Each call builds a fresh
 * PasswordRecovery over the same data module, so no rule state lives in the dialog. Enter in the
 * name box fills the question and jumps to the answer; Enter in the answer box submits.
 */
#include "access/password_recovery_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/enter_key_action.h"
#include "access/rules/password_recovery.h"
#include "core/prompter.h"

TfrmGetPassWord::TfrmGetPassWord(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmGetPassWord"));
    setWindowTitle(QStringLiteral("找回密码"));
    setMinimumWidth(360);
    edtUserCode = new QLineEdit(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    edtWen = new QLineEdit(this);
    edtWen->setObjectName(QStringLiteral("edtWen"));
    edtTi = new QLineEdit(this);
    edtTi->setObjectName(QStringLiteral("edtTi"));
    btnYes = new QPushButton(QStringLiteral("提交(&Y)"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    // Auto-default is off on both buttons so that Enter in a line edit is left to the
    // EnterKeyAction bindings rather than pressing a button of the dialog.
    btnYes->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员名称"), edtUserCode);
    form->addRow(QStringLiteral("密码提示问题"), edtWen);
    form->addRow(QStringLiteral("密码提示答案"), edtTi);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Leaving the name box looks up the question as well, not only pressing Enter in it.
    connect(edtUserCode, &QLineEdit::editingFinished, this, &TfrmGetPassWord::fillQuestion);
    EnterKeyAction::bind(edtUserCode, [this] {
        fillQuestion();
        edtTi->setFocus();
    });
    EnterKeyAction::bind(edtTi, [this] { btnYesClick(); });
    connect(btnYes, &QPushButton::clicked, this, &TfrmGetPassWord::btnYesClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGetPassWord::setOperatorName(const QString& name) {
    edtUserCode->setText(name.trimmed());
    fillQuestion();
}

void TfrmGetPassWord::fillQuestion() {
    // An empty name leaves the question box as it is, with no lookup.
    if (edtUserCode->text().trimmed().isEmpty()) return;
    try {
        const QString question = PasswordRecovery(dm_).questionFor(edtUserCode->text());
        // An empty result keeps whatever the question box already holds, so a typed question is
        // not wiped.
        if (!question.isEmpty()) edtWen->setText(question);
    } catch (const std::exception&) {
        // The question can still be typed.
    }
}

void TfrmGetPassWord::btnYesClick() {
    // Outcomes that need more input move focus to the box to correct; an empty answer and a wrong
    // answer both go to the answer box. NotChanged and Failed leave the dialog open without moving
    // focus.
    switch (PasswordRecovery(dm_).submit(edtUserCode->text(), edtWen->text(), edtTi->text())) {
    case PasswordRecovery::Outcome::Recovered: accept(); return;
    case PasswordRecovery::Outcome::NameEmpty: edtUserCode->setFocus(); return;
    case PasswordRecovery::Outcome::QuestionEmpty: edtWen->setFocus(); return;
    case PasswordRecovery::Outcome::AnswerEmpty:
    case PasswordRecovery::Outcome::NoMatch: edtTi->setFocus(); return;
    case PasswordRecovery::Outcome::NotChanged:
    case PasswordRecovery::Outcome::Failed: return;
    }
}
