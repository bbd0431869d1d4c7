#include "masterdata/employee_edit_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/pinyin_code.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/text_limits.h"
#include "framework/button_edit.h"
#include "framework/class_select_dialog.h"

TfrmEditEmployee::TfrmEditEmployee(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoInput(parent), dm_(dm), editor_(dm) {
    setObjectName(QStringLiteral("frmEditEmployee"));
    setWindowTitle(QStringLiteral("员工资料"));
    lbCode->setText(QStringLiteral("职员工号"));
    labels_.insert(QStringLiteral("EMPCODE"), lbCode);

    btnAutoCode = new QCheckBox(QStringLiteral("工号自动编码"), this);
    btnAutoCode->setObjectName(QStringLiteral("btnAutoCode"));
    inputGrid()->addWidget(btnAutoCode, 0, 2, 1, 2);

    addLabel(QStringLiteral("EMPNAME"), QStringLiteral("职员姓名"), 1, 0);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    inputGrid()->addWidget(edtName, 1, 1);
    addLabel(QStringLiteral("IMCODE"), QStringLiteral("拼音简码"), 1, 2);
    edtIMCode = new QLineEdit(this);
    edtIMCode->setObjectName(QStringLiteral("edtIMCode"));
    inputGrid()->addWidget(edtIMCode, 1, 3);

    addLabel(QStringLiteral("EMPSEX"), QStringLiteral("职员性别 "), 2, 0);
    cbbSex = new QComboBox(this);
    cbbSex->setObjectName(QStringLiteral("cbbSex"));
    cbbSex->addItems({QStringLiteral("男性"), QStringLiteral("女性")});
    inputGrid()->addWidget(cbbSex, 2, 1);
    addLabel(QStringLiteral("EMPSTATE"), QStringLiteral("在职状态"), 2, 2);
    cbbState = new QComboBox(this);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->addItems({EmployeeEditor::StateEmployed(), EmployeeEditor::StateLeft()});
    inputGrid()->addWidget(cbbState, 2, 3);

    inputGrid()->addWidget(new QLabel(QStringLiteral("所属部门"), this), 3, 0);
    edtClass = new ButtonEdit(this);
    edtClass->setObjectName(QStringLiteral("edtClass"));
    edtClass->setReadOnly(true);
    inputGrid()->addWidget(edtClass, 3, 1);
    addLabel(QStringLiteral("EMPINDATE"), QStringLiteral("入职日期"), 3, 2);
    dDate = new QDateEdit(this);
    dDate->setObjectName(QStringLiteral("dDate"));
    dDate->setCalendarPopup(true);
    dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dDate->setDate(QDate::currentDate());
    inputGrid()->addWidget(dDate, 3, 3);

    addLabel(QStringLiteral("EMPPHONE"), QStringLiteral("联系电话"), 4, 0);
    edtPhone = new QLineEdit(this);
    edtPhone->setObjectName(QStringLiteral("edtPhone"));
    inputGrid()->addWidget(edtPhone, 4, 1);
    addLabel(QStringLiteral("EMPADDR"), QStringLiteral("联系地址"), 4, 2);
    edtAddr = new QLineEdit(this);
    edtAddr->setObjectName(QStringLiteral("edtAddr"));
    inputGrid()->addWidget(edtAddr, 4, 3);

    // The name becomes a warehouse keeper and an operator name, the code an operator code.
    edtCode->setMaxLength(text_limits::kEmployeeCode);
    edtName->setMaxLength(text_limits::kEmployeeName);
    edtPhone->setMaxLength(text_limits::kEmployeeText);
    edtAddr->setMaxLength(text_limits::kEmployeeText);

    addLabel(QStringLiteral("EMPNOTE"), QStringLiteral("备注说明 "), 5, 0);
    mmNote = new QPlainTextEdit(this);
    mmNote->setObjectName(QStringLiteral("mmNote"));
    mmNote->setMaximumHeight(80);
    inputGrid()->addWidget(mmNote, 5, 1, 1, 3);
    btnDefault = new QCheckBox(QStringLiteral("设为单据的默认经手人"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    inputGrid()->addWidget(btnDefault, 6, 1, 1, 3);

    connect(edtName, &QLineEdit::textChanged, this,
            [this](const QString& t) { edtIMCode->setText(PinyinCode(t)); });
    connect(btnAutoCode, &QCheckBox::clicked, this, &TfrmEditEmployee::AutoCodeToggled);
    connect(edtClass, &ButtonEdit::buttonClicked, this, &TfrmEditEmployee::ChooseClass);
}

QLabel* TfrmEditEmployee::addLabel(const QString& field, const QString& caption, int row, int col) {
    auto* label = new QLabel(caption, this);
    inputGrid()->addWidget(label, row, col);
    labels_.insert(field, label);
    return label;
}

void TfrmEditEmployee::ApplyColumnCaptions(const QMap<QString, QString>& titles) {
    for (auto it = labels_.constBegin(); it != labels_.constEnd(); ++it) {
        const QString title = titles.value(it.key()).trimmed();
        if (!title.isEmpty()) it.value()->setText(title);
    }
}

void TfrmEditEmployee::PrepareAdd() {
    TfrmBaseBaseInfoInput::AddRecord();
    cbbSex->setCurrentIndex(0);
    cbbState->setCurrentIndex(0);
    btnDefault->setChecked(false);
    btnAutoCode->setEnabled(true);
    edtCode->setEnabled(true);
    btnAutoCode->setChecked(dm_.session().AutoEmpCode);
    if (btnAutoCode->isChecked()) takeAutoCode();
}

void TfrmEditEmployee::takeAutoCode() {
    const QString code =
        dm_.GetAutoCode(QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), QStringLiteral("E"));
    if (code.isEmpty()) {
        edtCode->setEnabled(true);
        edtCode->clear();
        btnAutoCode->setChecked(false);
        return;
    }
    edtCode->setText(code);
    edtCode->setEnabled(false);
    edtName->setFocus();
}

void TfrmEditEmployee::AddRecord() {
    PrepareAdd();
    exec();
}

bool TfrmEditEmployee::PrepareEdit(const QString& code) {
    TfrmBaseBaseInfoInput::EditRecord(code);
    btnAutoCode->setChecked(false);
    btnAutoCode->setEnabled(false);
    edtCode->setEnabled(true);  // the staff number can be changed in place
    const auto r = editor_.Load(code);
    if (!r) return false;
    originalCode_ = r->code;
    edtCode->setText(r->code);
    edtName->setText(r->name);
    edtIMCode->setText(r->imCode);
    cbbSex->setCurrentText(r->sex);
    cbbState->setCurrentText(r->state);
    edtClass->setText(r->classRef);
    if (r->inDate.isValid()) dDate->setDate(r->inDate);
    edtPhone->setText(r->phone);
    edtAddr->setText(r->addr);
    mmNote->setPlainText(r->note);
    btnDefault->setChecked(r->makeDefault);
    edtName->setFocus();
    return true;
}

void TfrmEditEmployee::EditRecord(const QString& code) {
    if (!PrepareEdit(code)) return;
    exec();
}

EmployeeRecord TfrmEditEmployee::record() const {
    EmployeeRecord r;
    r.code = edtCode->text();
    r.name = edtName->text();
    r.imCode = edtIMCode->text();
    r.sex = cbbSex->currentText();
    r.state = cbbState->currentText();
    r.classRef = edtClass->text();
    r.inDate = dDate->date();
    r.phone = edtPhone->text();
    r.addr = edtAddr->text();
    r.note = mmNote->toPlainText();
    r.makeDefault = btnDefault->isChecked();
    return r;
}

bool TfrmEditEmployee::CheckInput() {
    const auto failed = editor_.CheckInput(record(), FOpt);
    if (!failed) return true;
    switch (*failed) {
        case EmployeeInput::Code:
            edtCode->setFocus();
            edtCode->selectAll();
            break;
        case EmployeeInput::Name:
            edtName->setFocus();
            break;
        case EmployeeInput::Sex:
            cbbSex->setFocus();
            break;
        case EmployeeInput::Class:
            edtClass->setFocus();
            break;
        case EmployeeInput::State:
            cbbState->setFocus();
            break;
    }
    return false;
}

bool TfrmEditEmployee::SaveNewRecord() {
    EmployeeRecord r = record();
    if (!editor_.SaveNew(r, btnAutoCode->isChecked())) return false;
    edtCode->setText(r.code);
    btnDefault->setChecked(false);
    return true;
}

bool TfrmEditEmployee::SaveChangedRecord() {
    if (!editor_.SaveChanged(originalCode_, record())) return false;
    btnDefault->setChecked(false);
    return true;
}

void TfrmEditEmployee::AutoCodeToggled(bool on) {
    SessionState& s = dm_.session();
    s.AutoEmpCode = on;
    s.saveKey(s.sysSetPath(), QStringLiteral("AutoEmpCode"));
    if (on) {
        takeAutoCode();
    } else {
        edtCode->clear();
        edtCode->setEnabled(true);
        edtCode->setFocus();
    }
}

void TfrmEditEmployee::ChooseClass() {
    TfrmClassSelect picker(this);
    picker.ShowMe(QStringLiteral("ZlEmployeeClass"));
    if (!picker.GetClass().isEmpty()) edtClass->setText(picker.GetClass());
}
