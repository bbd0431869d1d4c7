/*
 * Edits one operator, in add or edit mode, through an OperatorEditor that owns the mode, the code
 * and the rules. prepareAdd and prepareEdit fill the fields from the editor's starting input;
 * input() gathers them back into an OperatorInput. chooseEmployee opens the installed chooser, or
 * the plain employee list when none is installed, and lets the editor take the result. Saving
 * hands input() to the editor; on refusal the field it names gets focus.
 */
#include "access/operator_edit_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "access/employee_choice_dialog.h"
#include "access/password_key_filter.h"
#include "access/rules/failure_text.h"
#include "access/rules/operator_rules.h"
#include "core/prompter.h"

namespace {

// Enforced by the textChanged handler, which cuts longer text to this length.
constexpr int kMaxNoteLength = 255;

// Function-local static: one chooser shared by every page, empty until setEmployeeChooser is
// called.
TfrmEditUser::EmployeeChooser& installedChooser() {
    static TfrmEditUser::EmployeeChooser chooser;
    return chooser;
}

QLineEdit* passwordBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(operator_rules::kMaxPasswordLength);
    PasswordKeyFilter::install(box);
    return box;
}

}  // namespace

// Affects every page opened afterwards; an empty function brings back the plain list.
void TfrmEditUser::setEmployeeChooser(EmployeeChooser chooser) { installedChooser() = std::move(chooser); }

TfrmEditUser::TfrmEditUser(Tdm& dm, QWidget* parent)
    : TfrmBase(parent), dm_(dm), editor_(std::make_unique<OperatorEditor>(dm)) {
    setObjectName(QStringLiteral("frmEditUser"));
    edtEmp = new QLineEdit(this);
    edtEmp->setObjectName(QStringLiteral("edtEmp"));
    // Read-only, so the name changes only through the picker.
    edtEmp->setReadOnly(true);
    btnEmp = new QToolButton(this);
    btnEmp->setObjectName(QStringLiteral("btnEmp"));
    btnEmp->setText(QStringLiteral("..."));
    edtPwd1 = passwordBox(this, QStringLiteral("edtPwd1"));
    edtPwd2 = passwordBox(this, QStringLiteral("edtPwd2"));
    cbbState = new QComboBox(this);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->setEditable(false);
    // fillFields selects the state by text, so a state not among these two texts leaves no item
    // selected.
    cbbState->addItems({operator_rules::stateInUseText(), operator_rules::stateStoppedText()});
    cbbWen = new QComboBox(this);
    cbbWen->setObjectName(QStringLiteral("cbbWen"));
    cbbWen->setEditable(true);
    // A typed question stays in the edit text but is not added to the list.
    cbbWen->setInsertPolicy(QComboBox::NoInsert);
    cbbWen->addItems(operator_rules::recoveryQuestions());
    edtTi = new QLineEdit(this);
    edtTi->setObjectName(QStringLiteral("edtTi"));
    mmNote = new QPlainTextEdit(this);
    mmNote->setObjectName(QStringLiteral("mmNote"));
    mmNote->setFixedHeight(70);
    lbHint = new QLabel(QStringLiteral("提示：提示问题、问题答案用于找回密码"), this);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("退出(&E)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);

    auto* empRow = new QHBoxLayout;
    empRow->setContentsMargins(0, 0, 0, 0);
    empRow->addWidget(edtEmp);
    empRow->addWidget(btnEmp);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选择操作员"), empRow);
    form->addRow(QStringLiteral("输入密码 "), edtPwd1);
    form->addRow(QStringLiteral("再次输入密码"), edtPwd2);
    form->addRow(QStringLiteral("使用状态 "), cbbState);
    form->addRow(QStringLiteral("提示问题 "), cbbWen);
    form->addRow(QStringLiteral("问题答案"), edtTi);
    form->addRow(QStringLiteral("用户描述 "), mmNote);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lbHint);
    layout->addLayout(buttons);

    connect(btnEmp, &QToolButton::clicked, this, &TfrmEditUser::chooseEmployee);
    connect(btnSave, &QPushButton::clicked, this, &TfrmEditUser::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(mmNote, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mmNote->toPlainText();
        // Truncating sets the text again and fires textChanged once more, which then finds it
        // within the limit; pasting 300 characters leaves the first 255.
        if (text.size() > kMaxNoteLength) mmNote->setPlainText(text.left(kMaxNoteLength));
    });
}

TfrmEditUser::~TfrmEditUser() = default;

void TfrmEditUser::prepareAdd() {
    setWindowTitle(QStringLiteral("新增操作员"));
    addCode_.clear();
    fillFields(editor_->startAdd());
    // After fillFields, an add starts with no question selected and no question text.
    cbbWen->setCurrentIndex(-1);
    cbbWen->setEditText(QString());
    edtEmp->setFocus();
}

bool TfrmEditUser::prepareEdit(const QString& code) {
    setWindowTitle(QStringLiteral("修改操作员"));
    try {
        fillFields(editor_->startEdit(code));
    } catch (const std::exception& e) {
        ShowError(FailureText(e));
        return false;
    }
    return true;
}

int TfrmEditUser::AddUser() {
    prepareAdd();
    return exec();
}

int TfrmEditUser::EditUser(const QString& code) {
    // The page is not shown when the operator cannot be read.
    if (!prepareEdit(code)) return QDialog::Rejected;
    return exec();
}

void TfrmEditUser::fillFields(const OperatorInput& in) {
    edtEmp->setText(in.name);
    edtPwd1->setText(in.password1);
    edtPwd2->setText(in.password2);
    cbbState->setCurrentIndex(cbbState->findText(in.state));
    cbbWen->setEditText(in.question);
    edtTi->setText(in.answer);
    mmNote->setPlainText(in.note);
}

OperatorInput TfrmEditUser::input() const {
    OperatorInput in;
    in.code = FCode();
    in.name = edtEmp->text();
    in.password1 = edtPwd1->text();
    in.password2 = edtPwd2->text();
    in.state = cbbState->currentText();
    in.question = cbbWen->currentText();
    in.answer = edtTi->text();
    in.note = mmNote->toPlainText();
    return in;
}

void TfrmEditUser::chooseEmployee() {
    QString code;
    QString name;
    bool chosen = false;
    // An installed chooser is used whenever it is non-empty.
    if (const EmployeeChooser& chooser = installedChooser()) {
        chosen = chooser(this, code, name);
    } else {
        EmployeeChoiceDialog picker(dm_, this);
        // A failed load has already shown its error, so the dialog is not opened.
        if (picker.load() && picker.exec() == QDialog::Accepted) {
            code = picker.code();
            name = picker.name();
            chosen = true;
        }
    }
    if (!chosen) return;
    // The editor takes the whole current input and may change it; only the name is written back to
    // the page.
    OperatorInput in = input();
    editor_->takeEmployee(in, code, name);
    edtEmp->setText(in.name);
    // In add mode the code exists only here, and FCode() reads it from addCode_.
    if (editor_->mode() == OperatorEditor::Mode::Add) addCode_ = in.code;
}

void TfrmEditUser::btnSaveClick() {
    if (editor_->save(input())) {
        accept();
        return;
    }
    // A refusal naming Field::None leaves focus where it is.
    focusField(editor_->refusedField());
}

void TfrmEditUser::focusField(OperatorEditor::Field field) {
    switch (field) {
    case OperatorEditor::Field::Name: edtEmp->setFocus(); break;
    case OperatorEditor::Field::Password1: edtPwd1->setFocus(); break;
    case OperatorEditor::Field::Password2: edtPwd2->setFocus(); break;
    case OperatorEditor::Field::Question:
        cbbWen->setFocus();
        // The list opens so a question can be picked at once.
        cbbWen->showPopup();
        break;
    case OperatorEditor::Field::Answer: edtTi->setFocus(); break;
    case OperatorEditor::Field::State: cbbState->setFocus(); break;
    case OperatorEditor::Field::None: break;
    }
}
