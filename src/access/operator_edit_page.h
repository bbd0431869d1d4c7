#pragma once

#include <functional>
#include <memory>

#include "access/rules/operator_editor.h"
#include "framework/base_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Tdm;

// The operator input page "新增操作员" / "修改操作员", modal, for one add or one edit. The operator
// is an employee chosen in the employee picker; the rules live in OperatorEditor.
class TfrmEditUser : public TfrmBase {
    Q_OBJECT
public:
    // Picks an employee: true with code and name, false when nothing was chosen.
    using EmployeeChooser = std::function<bool(QWidget* parent, QString& code, QString& name)>;
    // The picker the page opens (the program installs the master-data employee picker; until then,
    // and with nullptr, a plain list of the employees in service).
    static void setEmployeeChooser(EmployeeChooser chooser);

    explicit TfrmEditUser(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmEditUser() override;

    // Set up for an add / an edit without showing (AddUser/EditUser then run the page modally).
    void prepareAdd();
    // False after showing the error when the operator cannot be read.
    bool prepareEdit(const QString& code);
    int AddUser();
    int EditUser(const QString& code);

    OperatorEditor::Mode Opt() const { return editor_->mode(); }
    QString FCode() const { return editor_->mode() == OperatorEditor::Mode::Add ? addCode_ : editor_->code(); }

    // The button of edtEmp: opens the employee picker.
    void chooseEmployee();
    // "保存(&S)".
    void btnSaveClick();

    QLineEdit* edtEmp = nullptr;
    QToolButton* btnEmp = nullptr;
    QLineEdit* edtPwd1 = nullptr;
    QLineEdit* edtPwd2 = nullptr;
    QComboBox* cbbState = nullptr;
    QComboBox* cbbWen = nullptr;
    QLineEdit* edtTi = nullptr;
    QPlainTextEdit* mmNote = nullptr;
    QLabel* lbHint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    OperatorInput input() const;
    void fillFields(const OperatorInput& input);
    void focusField(OperatorEditor::Field field);

    Tdm& dm_;
    std::unique_ptr<OperatorEditor> editor_;
    QString addCode_;  // the employee code chosen in add mode
};
