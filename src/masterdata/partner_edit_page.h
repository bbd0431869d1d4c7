#pragma once

#include <QMap>

#include "framework/base_info_input_page.h"
#include "masterdata/rules/partner_editor.h"

class ButtonEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class Tdm;

// The trading-unit input page TfrmEditCustom: one add (several inserts in a row) or one edit of
// a ZLCUSTOM row. The rules live in PartnerEditor; this page moves values between them and the edits.
class TfrmEditCustom : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditCustom(Tdm& dm, QWidget* parent = nullptr);

    // Add and edit as the list page calls them: prepare, then show modally.
    void AddRecord() override;
    void EditRecord(const QString& code) override;
    // The preparing halves, without showing the page.
    void PrepareAdd();
    bool PrepareEdit(const QString& code);

    bool CheckInput() override;
    bool SaveNewRecord() override;
    bool SaveChangedRecord() override;

    // "自动编码" toggled: the option is written and the code filled or emptied.
    void AutoCodeToggled(bool on);
    // "修改编码".
    void EditCodeClick();
    // The category picker of the category box.
    void ChooseClass();
    // Labels from the list page's column titles (field name in upper case -> title).
    void ApplyColumnCaptions(const QMap<QString, QString>& titles);

    PartnerRecord record() const;

    QCheckBox* btnAutoCode;
    QPushButton* btnEditCode;
    QLineEdit* edtName;
    QLineEdit* edtIMCode;
    ButtonEdit* edtClass;
    QComboBox* cbbState;
    QLineEdit* edtMan;
    QLineEdit* edtPhone;
    QLineEdit* edtAddr;
    QLineEdit* edtFax;
    QLineEdit* edtEmail;
    QLineEdit* edtUrl;
    QLineEdit* edtBank;
    QLineEdit* edtAcc;
    QLineEdit* edtTax;
    QLineEdit* edtRemark;

private:
    QLineEdit* addEdit(const QString& name, const QString& field, const QString& caption, int row, int col);
    void fill(const PartnerRecord& r);
    void takeAutoCode();

    Tdm& dm_;
    PartnerEditor editor_;
    QString originalCode_;
    QMap<QString, QLabel*> labels_;  // by field name in upper case
};
