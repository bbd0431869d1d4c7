#pragma once

#include <QMap>

#include "framework/base_info_input_page.h"
#include "masterdata/rules/warehouse_editor.h"

class ButtonEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class Tdm;

// The warehouse input page TfrmEditCkInfo: one add (several inserts) or one edit of a ZLCKINFO
// row; "修改名称" renames the warehouse in bills and stock too. Rules in WarehouseEditor.
class TfrmEditCkInfo : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditCkInfo(Tdm& dm, QWidget* parent = nullptr);

    void AddRecord() override;
    void EditRecord(const QString& name) override;
    void PrepareAdd();
    bool PrepareEdit(const QString& name);

    bool CheckInput() override;
    bool SaveNewRecord() override;
    bool SaveChangedRecord() override;

    // "修改名称".
    void EditNameClick();
    // The keeper from the employee picker.
    void ChooseKeeper();
    void ApplyColumnCaptions(const QMap<QString, QString>& titles);

    WarehouseRecord record() const;

    QLineEdit* edtAddr;
    ButtonEdit* edtMan;
    QLineEdit* edtPhone;
    QLineEdit* edtNote;
    QComboBox* cbbState;
    QCheckBox* btnDefault;
    QPushButton* btnEditCode;

private:
    QLabel* addLabel(const QString& field, const QString& caption, int row, int col);

    Tdm& dm_;
    WarehouseEditor editor_;
    QString originalName_;
    QMap<QString, QLabel*> labels_;
};
