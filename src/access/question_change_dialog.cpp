/*
 * Builds the dialog for changing the logged-in operator's recovery question and answer, and leaves
 * the checks and the write to QuestionChange. Each showing refills the read-only operator code and
 * the old question from a fresh QuestionChange, then puts focus in the password box. btnYesClick
 * passes all six fields to save and closes only on Changed, so any other outcome keeps the typed
 * input for another try.
 */
#include "access/question_change_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/rules/operator_rules.h"
#include "access/rules/question_change.h"

namespace {

// Both question boxes share this setup: editable so that a question outside the stock list can be
// typed, NoInsert so typed text is not added as an item, and index -1 so the box starts empty
// instead of showing the first stock question.
QComboBox* questionBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(operator_rules::recoveryQuestions());
    box->setCurrentIndex(-1);
    return box;
}

}  // namespace

TfrmModWenTi::TfrmModWenTi(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmModWenTi"));
    setWindowTitle(QStringLiteral("修改当前操作员的密码提示问题"));
    setMinimumWidth(360);
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    // The code is filled from the rules in showEvent and cannot be edited, so the change is made
    // for the operator shown.
    edtCode->setReadOnly(true);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    cbbOldWenTi = questionBox(this, QStringLiteral("cbbOldWenTi"));
    edtOldDaan = new QLineEdit(this);
    edtOldDaan->setObjectName(QStringLiteral("edtOldDaan"));
    cbbNewWenTi = questionBox(this, QStringLiteral("cbbNewWenTi"));
    edtNewDaan = new QLineEdit(this);
    edtNewDaan->setObjectName(QStringLiteral("edtNewDaan"));
    btnYes = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前操作员"), edtCode);
    form->addRow(QStringLiteral("操作员密码"), edtPassword);
    form->addRow(QStringLiteral("旧的密码问题"), cbbOldWenTi);
    form->addRow(QStringLiteral("旧的密码答案"), edtOldDaan);
    form->addRow(QStringLiteral("新的密码问题 "), cbbNewWenTi);
    form->addRow(QStringLiteral("新的密码答案"), edtNewDaan);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnYes, &QPushButton::clicked, this, &TfrmModWenTi::btnYesClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmModWenTi::showEvent(QShowEvent* event) {
    // The base showEvent runs first; the fields are filled on every show, so reopening the dialog
    // shows the operator current at that time.
    TfrmBase::showEvent(event);
    QuestionChange rules(dm_);
    edtCode->setText(rules.currentOperator());
    // setEditText puts the stored question into the editable box even when it is not one of the
    // stock items.
    cbbOldWenTi->setEditText(rules.currentQuestion());
    edtPassword->setFocus();
}

void TfrmModWenTi::btnYesClick() {
    // currentText of an editable combo box is its edited text, so a typed question is passed
    // exactly as typed.
    const auto outcome = QuestionChange(dm_).save(edtCode->text(), edtPassword->text(), cbbOldWenTi->currentText(),
                                                  edtOldDaan->text(), cbbNewWenTi->currentText(), edtNewDaan->text());
    if (outcome == QuestionChange::Outcome::Changed) accept();
}
