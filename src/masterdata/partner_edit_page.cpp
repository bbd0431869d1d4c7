#include "masterdata/partner_edit_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/pinyin_code.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/button_edit.h"
#include "framework/class_select_dialog.h"

TfrmEditCustom::TfrmEditCustom(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoInput(parent), dm_(dm), editor_(dm) {
    setObjectName(QStringLiteral("frmEditCustom"));
    setWindowTitle(QStringLiteral("往来单位资料"));
    labels_.insert(QStringLiteral("CUSCODE"), lbCode);

    btnAutoCode = new QCheckBox(QStringLiteral("自动编码"), this);
    btnAutoCode->setObjectName(QStringLiteral("btnAutoCode"));
    inputGrid()->addWidget(btnAutoCode, 0, 2);
    btnEditCode = new QPushButton(QStringLiteral("修改编码"), this);
    btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
    btnEditCode->hide();
    inputGrid()->addWidget(btnEditCode, 0, 3);

    edtName = addEdit(QStringLiteral("edtName"), QStringLiteral("CUSNAME"), QStringLiteral("名称"), 1, 0);
    edtIMCode = addEdit(QStringLiteral("edtIMCode"), QStringLiteral("IMCODE"), QStringLiteral("拼音"), 1, 2);
    edtIMCode->setReadOnly(true);

    auto* lbClass = new QLabel(QStringLiteral("所属类别"), this);
    edtClass = new ButtonEdit(this);
    edtClass->setObjectName(QStringLiteral("edtClass"));
    edtClass->setReadOnly(true);
    inputGrid()->addWidget(lbClass, 2, 0);
    inputGrid()->addWidget(edtClass, 2, 1);
    auto* lbState = new QLabel(QStringLiteral("使用状态 "), this);
    labels_.insert(QStringLiteral("CUSSTATE"), lbState);
    cbbState = new QComboBox(this);  // not editable: only the list chooses
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->addItems({PartnerEditor::StateInUse(), PartnerEditor::StateStopped()});
    inputGrid()->addWidget(lbState, 2, 2);
    inputGrid()->addWidget(cbbState, 2, 3);

    edtMan = addEdit(QStringLiteral("edtMan"), QStringLiteral("CUSMAN"), QStringLiteral("联系人"), 3, 0);
    edtPhone = addEdit(QStringLiteral("edtPhone"), QStringLiteral("CUSPHONE"), QStringLiteral("电话"), 3, 2);
    edtAddr = addEdit(QStringLiteral("edtAddr"), QStringLiteral("CUSADDR"), QStringLiteral("联系地址"), 4, 0);
    edtFax = addEdit(QStringLiteral("edtFax"), QStringLiteral("CUSFAX"), QStringLiteral("传真"), 4, 2);
    edtEmail =
        addEdit(QStringLiteral("edtEmail"), QStringLiteral("CUSEMAIL"), QStringLiteral("电子邮箱"), 5, 0);
    edtUrl = addEdit(QStringLiteral("edtUrl"), QStringLiteral("CUSURL"), QStringLiteral("企业网址"), 5, 2);
    edtBank = addEdit(QStringLiteral("edtBank"), QStringLiteral("CUSBANK"), QStringLiteral("开户行"), 6, 0);
    edtAcc = addEdit(QStringLiteral("edtAcc"), QStringLiteral("CUSACCNO"), QStringLiteral("帐号"), 6, 2);
    edtTax = addEdit(QStringLiteral("edtTax"), QStringLiteral("CUSTAXNO"), QStringLiteral("税号"), 7, 0);
    edtRemark =
        addEdit(QStringLiteral("edtRemark"), QStringLiteral("CUSNOTE"), QStringLiteral("备注说明"), 7, 2);

    connect(edtName, &QLineEdit::textChanged, this,
            [this](const QString& t) { edtIMCode->setText(PinyinCode(t)); });
    connect(btnAutoCode, &QCheckBox::clicked, this, &TfrmEditCustom::AutoCodeToggled);
    connect(btnEditCode, &QPushButton::clicked, this, &TfrmEditCustom::EditCodeClick);
    connect(edtClass, &ButtonEdit::buttonClicked, this, &TfrmEditCustom::ChooseClass);
}

QLineEdit* TfrmEditCustom::addEdit(const QString& name, const QString& field, const QString& caption, int row,
                                   int col) {
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    inputGrid()->addWidget(label, row, col);
    inputGrid()->addWidget(edit, row, col + 1);
    labels_.insert(field, label);
    return edit;
}

void TfrmEditCustom::ApplyColumnCaptions(const QMap<QString, QString>& titles) {
    for (auto it = labels_.constBegin(); it != labels_.constEnd(); ++it) {
        const QString title = titles.value(it.key()).trimmed();
        if (!title.isEmpty()) it.value()->setText(title);
    }
}

void TfrmEditCustom::PrepareAdd() {
    TfrmBaseBaseInfoInput::AddRecord();
    cbbState->setCurrentIndex(0);
    btnEditCode->hide();
    btnAutoCode->setEnabled(true);
    edtCode->setEnabled(true);
    btnAutoCode->setChecked(dm_.session().AutoCusCode);
    if (btnAutoCode->isChecked()) takeAutoCode();
}

void TfrmEditCustom::takeAutoCode() {
    const QString code =
        dm_.GetAutoCode(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), QStringLiteral("K"));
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

void TfrmEditCustom::AddRecord() {
    PrepareAdd();
    exec();
}

bool TfrmEditCustom::PrepareEdit(const QString& code) {
    TfrmBaseBaseInfoInput::EditRecord(code);
    btnAutoCode->setChecked(false);
    btnAutoCode->setEnabled(false);
    btnEditCode->show();
    edtCode->setEnabled(false);
    const auto r = editor_.Load(code);
    if (!r) return false;
    fill(*r);
    originalCode_ = r->code;
    edtName->setFocus();
    return true;
}

void TfrmEditCustom::EditRecord(const QString& code) {
    if (!PrepareEdit(code)) return;
    exec();
}

void TfrmEditCustom::fill(const PartnerRecord& r) {
    edtCode->setText(r.code);
    edtName->setText(r.name);
    edtIMCode->setText(r.imCode);  // after the name, which recomputes it
    edtClass->setText(r.classRef);
    cbbState->setCurrentText(r.state);
    edtMan->setText(r.man);
    edtPhone->setText(r.phone);
    edtAddr->setText(r.addr);
    edtFax->setText(r.fax);
    edtEmail->setText(r.email);
    edtUrl->setText(r.url);
    edtBank->setText(r.bank);
    edtAcc->setText(r.acc);
    edtTax->setText(r.tax);
    edtRemark->setText(r.note);
}

PartnerRecord TfrmEditCustom::record() const {
    PartnerRecord r;
    r.code = edtCode->text();
    r.name = edtName->text();
    r.imCode = edtIMCode->text();
    r.classRef = edtClass->text();
    r.state = cbbState->currentText();
    r.man = edtMan->text();
    r.phone = edtPhone->text();
    r.addr = edtAddr->text();
    r.fax = edtFax->text();
    r.email = edtEmail->text();
    r.url = edtUrl->text();
    r.bank = edtBank->text();
    r.acc = edtAcc->text();
    r.tax = edtTax->text();
    r.note = edtRemark->text();
    return r;
}

bool TfrmEditCustom::CheckInput() {
    const auto failed = editor_.CheckInput(record(), FOpt);
    if (!failed) return true;
    switch (*failed) {
        case PartnerInput::Code:
            edtCode->setFocus();
            edtCode->selectAll();
            break;
        case PartnerInput::Name:
            edtName->setFocus();
            break;
        case PartnerInput::State:
            cbbState->setFocus();
            break;
        case PartnerInput::Class:
            edtClass->setFocus();
            break;
        case PartnerInput::None:
            break;
    }
    return false;
}

bool TfrmEditCustom::SaveNewRecord() {
    PartnerRecord r = record();
    if (!editor_.SaveNew(r, btnAutoCode->isChecked())) return false;
    edtCode->setText(r.code);
    return true;
}

bool TfrmEditCustom::SaveChangedRecord() { return editor_.SaveChanged(originalCode_, record()); }

void TfrmEditCustom::AutoCodeToggled(bool on) {
    SessionState& s = dm_.session();
    s.AutoCusCode = on;
    s.saveKey(s.sysSetPath(), QStringLiteral("AutoCusCode"));
    if (on) {
        takeAutoCode();
    } else {
        edtCode->clear();
        edtCode->setEnabled(true);
        edtCode->setFocus();
    }
}

void TfrmEditCustom::EditCodeClick() {
    QString answer;
    if (!prompter().inputText(QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"), answer))
        return;
    if (editor_.ChangeCode(edtCode->text(), answer) != PartnerEditor::CodeChange::Changed) return;
    edtCode->setText(answer.trimmed());
    accept();
}

void TfrmEditCustom::ChooseClass() {
    TfrmClassSelect picker(this);
    picker.ShowMe(QStringLiteral("ZlCustomClass"));
    if (!picker.GetClass().isEmpty()) edtClass->setText(picker.GetClass());
}
