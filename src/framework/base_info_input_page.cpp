/*
 * Implements the add, edit and view cycle shared by master-data input pages. AddRecord, EditRecord
 * and ViewRecord set the mode FOpt, and SaveClick chooses its path by that mode. Subclasses supply
 * CheckInput, SaveNewRecord and SaveChangedRecord. After a successful add, PrepareNextRecord
 * resets the page for another record and may fill in the next automatic code.
 */
#include "framework/base_info_input_page.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/rules/error_text.h"

TfrmBaseBaseInfoInput::TfrmBaseBaseInfoInput(Tdm& dm, QWidget* parent) : TfrmBaseInput(parent), dm_(dm) {
    btnAdd->setEnabled(false);
    connect(btnSave, &QPushButton::clicked, this, &TfrmBaseBaseInfoInput::SaveClick);
}

void TfrmBaseBaseInfoInput::AddRecord() {
    FOpt = TOpType::otAdd;
    setWindowTitle(QStringLiteral("新增记录"));
    ClearInputs();
}

void TfrmBaseBaseInfoInput::EditRecord(const QString&) {
    FOpt = TOpType::otEdit;
    btnAdd->setEnabled(false);
    setWindowTitle(QStringLiteral("修改记录"));
}

void TfrmBaseBaseInfoInput::ViewRecord(const QString&) {
    LockInputs();
    FOpt = TOpType::otView;
    setWindowTitle(QStringLiteral("查看记录"));
}

void TfrmBaseBaseInfoInput::SaveClick() {
    // The check runs in every mode, including view, before the view refusal below.
    if (!CheckInput()) return;
    switch (FOpt) {
        case TOpType::otAdd: {
            bool saved = false;
            try {
                saved = SaveNewRecord();
            } catch (const std::exception& e) {
                ShowError(QStringLiteral("保存失败，错误信息：") + ErrorText(e));
                return;
            }
            // False means the subclass has already told the operator why.
            if (!saved) return;
            ShowInfo(QStringLiteral("保存成功，可继续录入下笔记录。"));
            PrepareNextRecord();
            return;
        }
        case TOpType::otEdit: {
            bool saved = false;
            try {
                saved = SaveChangedRecord();
            } catch (const std::exception& e) {
                ShowError(QStringLiteral("修改失败，错误信息：") + ErrorText(e));
                return;
            }
            if (!saved) return;
            ShowInfo(QStringLiteral("保存成功，即将关闭该窗口。"));
            // Editing ends the page through accept(), unlike adding, which stays open.
            accept();
            return;
        }
        case TOpType::otView:
            ShowError(QStringLiteral("保存失败，不是新增或修改状态。"));
            return;
    }
}

void TfrmBaseBaseInfoInput::PrepareNextRecord() {
    FOpt = TOpType::otAdd;
    setWindowTitle(QStringLiteral("新增记录"));
    ClearInputs();
    // Focus moves to the code box only when it is shown and editable.
    if (edtCode->isVisibleTo(this) && edtCode->isEnabled()) edtCode->setFocus(Qt::OtherFocusReason);
    btnSave->setEnabled(true);
    btnAdd->setEnabled(false);

    const SessionState& s = dm_.session();
    // The automatic code is chosen by the page's object name, compared in lower case. Only those
    // three pages with their session option on get one, from GetAutoCode with the table, code
    // column and a letter.
    const QString name = objectName().toLower();
    if (name == QLatin1String("frmeditsp") && s.AutoSpCode)
        edtCode->setText(
            dm_.GetAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S")));
    else if (name == QLatin1String("frmeditcustom") && s.AutoCusCode)
        edtCode->setText(
            dm_.GetAutoCode(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), QStringLiteral("K")));
    else if (name == QLatin1String("frmeditemployee") && s.AutoEmpCode)
        edtCode->setText(
            dm_.GetAutoCode(QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), QStringLiteral("E")));
}
