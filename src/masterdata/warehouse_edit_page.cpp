#include "masterdata/warehouse_edit_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/text_limits.h"
#include "framework/button_edit.h"
#include "masterdata/employee_picker_dialog.h"

TfrmEditCkInfo::TfrmEditCkInfo(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoInput(parent), dm_(dm), editor_(dm) {
    setObjectName(QStringLiteral("frmEditCkInfo"));
    setWindowTitle(QStringLiteral("仓库资料"));
    lbCode->setText(QStringLiteral("仓库名称"));
    labels_.insert(QStringLiteral("CKNAME"), lbCode);
    btnEditCode = new QPushButton(QStringLiteral("修改名称"), this);
    btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
    btnEditCode->hide();
    inputGrid()->addWidget(btnEditCode, 0, 2);

    addLabel(QStringLiteral("ADDR"), QStringLiteral("所在位置"), 1, 0);
    edtAddr = new QLineEdit(this);
    edtAddr->setObjectName(QStringLiteral("edtAddr"));
    inputGrid()->addWidget(edtAddr, 1, 1);
    addLabel(QStringLiteral("CKMAN"), QStringLiteral("仓管员"), 2, 0);
    edtMan = new ButtonEdit(this);
    edtMan->setObjectName(QStringLiteral("edtMan"));
    inputGrid()->addWidget(edtMan, 2, 1);
    addLabel(QStringLiteral("CKPHONE"), QStringLiteral("联系电话"), 3, 0);
    edtPhone = new QLineEdit(this);
    edtPhone->setObjectName(QStringLiteral("edtPhone"));
    inputGrid()->addWidget(edtPhone, 3, 1);
    addLabel(QStringLiteral("CKNOTE"), QStringLiteral("备注说明"), 4, 0);
    edtNote = new QLineEdit(this);
    edtNote->setObjectName(QStringLiteral("edtNote"));
    inputGrid()->addWidget(edtNote, 4, 1);
    addLabel(QStringLiteral("CKSTATE"), QStringLiteral("使用状态"), 5, 0);
    cbbState = new QComboBox(this);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->addItems({WarehouseEditor::StateInUse(), WarehouseEditor::StateStopped()});
    inputGrid()->addWidget(cbbState, 5, 1);
    btnDefault = new QCheckBox(QStringLiteral("设为默认仓库"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    inputGrid()->addWidget(btnDefault, 6, 1);

    // A warehouse name goes into every bill of the warehouse (BUSBILL.CKNAME).
    edtCode->setMaxLength(text_limits::kWarehouseName);
    for (QLineEdit* e : {edtAddr, static_cast<QLineEdit*>(edtMan), edtPhone, edtNote})
        e->setMaxLength(text_limits::kWarehouseText);

    connect(edtMan, &ButtonEdit::buttonClicked, this, &TfrmEditCkInfo::ChooseKeeper);
    connect(btnEditCode, &QPushButton::clicked, this, &TfrmEditCkInfo::EditNameClick);
}

QLabel* TfrmEditCkInfo::addLabel(const QString& field, const QString& caption, int row, int col) {
    auto* label = new QLabel(caption, this);
    inputGrid()->addWidget(label, row, col);
    labels_.insert(field, label);
    return label;
}

void TfrmEditCkInfo::ApplyColumnCaptions(const QMap<QString, QString>& titles) {
    for (auto it = labels_.constBegin(); it != labels_.constEnd(); ++it) {
        const QString title = titles.value(it.key()).trimmed();
        if (!title.isEmpty()) it.value()->setText(title);
    }
}

void TfrmEditCkInfo::PrepareAdd() {
    TfrmBaseBaseInfoInput::AddRecord();
    cbbState->setCurrentIndex(0);
    btnDefault->setChecked(false);
    btnEditCode->hide();
    edtCode->setEnabled(true);
    edtCode->setFocus();
}

void TfrmEditCkInfo::AddRecord() {
    PrepareAdd();
    exec();
}

bool TfrmEditCkInfo::PrepareEdit(const QString& name) {
    TfrmBaseBaseInfoInput::EditRecord(name);
    edtCode->setEnabled(false);
    btnEditCode->show();
    const auto r = editor_.Load(name);
    if (!r) return false;
    originalName_ = r->name;
    edtCode->setText(r->name);
    edtAddr->setText(r->addr);
    edtMan->setText(r->man);
    edtPhone->setText(r->phone);
    edtNote->setText(r->note);
    cbbState->setCurrentText(r->state);
    btnDefault->setChecked(r->makeDefault);
    return true;
}

void TfrmEditCkInfo::EditRecord(const QString& name) {
    try {
        if (!PrepareEdit(name)) return;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    exec();
}

WarehouseRecord TfrmEditCkInfo::record() const {
    WarehouseRecord r;
    r.name = edtCode->text();
    r.addr = edtAddr->text();
    r.man = edtMan->text();
    r.phone = edtPhone->text();
    r.note = edtNote->text();
    r.state = cbbState->currentText();
    r.makeDefault = btnDefault->isChecked();
    return r;
}

bool TfrmEditCkInfo::CheckInput() {
    const auto failed = editor_.CheckInput(record(), FOpt);
    if (!failed) return true;
    switch (*failed) {
        case WarehouseInput::Name:
            edtCode->setFocus();
            edtCode->selectAll();
            break;
        case WarehouseInput::Man:
            edtMan->setFocus();
            break;
        case WarehouseInput::State:
            cbbState->setFocus();
            break;
    }
    return false;
}

bool TfrmEditCkInfo::SaveNewRecord() {
    if (!editor_.SaveNew(record())) return false;
    btnDefault->setChecked(false);
    return true;
}

bool TfrmEditCkInfo::SaveChangedRecord() {
    if (!editor_.SaveChanged(originalName_, record())) return false;
    btnDefault->setChecked(false);
    return true;
}

void TfrmEditCkInfo::EditNameClick() {
    QString answer;
    if (!prompter().inputText(QStringLiteral("名称修改"), QStringLiteral("请输入一个新的名称"), answer))
        return;
    if (editor_.RenameWarehouse(edtCode->text(), answer, btnDefault->isChecked()) !=
        WarehouseEditor::Rename::Renamed)
        return;
    edtCode->setText(answer.trimmed());
    originalName_ = answer.trimmed();
    accept();
}

void TfrmEditCkInfo::ChooseKeeper() {
    TfrmSelectEmp picker(dm_, this);
    if (picker.exec() == QDialog::Accepted && picker.isSelected()) edtMan->setText(picker.selectedName());
    dm_.sharedQuery(QStringLiteral("fdSelectEmp")).clearRows();
}
