#pragma once

#include <QMap>

#include "framework/base_info_input_page.h"
#include "masterdata/rules/employee_editor.h"

class ButtonEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class Tdm;

// The employee input page TfrmEditEmployee: one add (several inserts in a row) or one edit of a
// ZLEMPLOYEE row; the staff number may be changed in place. Rules in EmployeeEditor.
class TfrmEditEmployee : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditEmployee(Tdm& dm, QWidget* parent = nullptr);

    void AddRecord() override;
    void EditRecord(const QString& code) override;
    // The preparing halves, without showing the page.
    void PrepareAdd();
    bool PrepareEdit(const QString& code);

    bool CheckInput() override;
    bool SaveNewRecord() override;
    bool SaveChangedRecord() override;

    // "工号自动编码" toggled: the option is written and the number filled or emptied.
    void AutoCodeToggled(bool on);
    void ChooseClass();
    void ApplyColumnCaptions(const QMap<QString, QString>& titles);

    EmployeeRecord record() const;

    QCheckBox* btnAutoCode;
    QLineEdit* edtName;
    QLineEdit* edtIMCode;
    QComboBox* cbbSex;
    QComboBox* cbbState;
    ButtonEdit* edtClass;
    QDateEdit* dDate;
    QLineEdit* edtPhone;
    QLineEdit* edtAddr;
    QPlainTextEdit* mmNote;
    QCheckBox* btnDefault;

private:
    QLabel* addLabel(const QString& field, const QString& caption, int row, int col);
    void takeAutoCode();

    Tdm& dm_;
    EmployeeEditor editor_;
    QString originalCode_;
    QMap<QString, QLabel*> labels_;
};
