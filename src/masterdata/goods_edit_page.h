#pragma once

#include <functional>

#include "framework/base_info_input_page.h"
#include "masterdata/rules/goods_input_rules.h"

class ButtonEdit;
class DataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// The goods input page TfrmEditSp: adds goods (with generated codes S00001... while "自动编码" is
// checked) and edits the goods item current in the shared goods query; "修改编码" moves a goods
// item with its bill lines and stock rows to a new code. The name edit keeps the mnemonic up to
// date. AddRecord/EditRecord show the page modally; PrepareAdd/PrepareEdit only set it up.
class TfrmEditSp : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    // `goods` is the shared goods query: a new goods item is appended to it, an edit changes its
    // current row.
    TfrmEditSp(Tdm& dm, DataSet& goods, QWidget* parent = nullptr);

    // Picks a word of a type list (1 colour, 2 brand, 3 specification, 6 unit); empty when none
    // was chosen. The default opens the type-list dialog.
    using TypeWordPicker = std::function<QString(int typeCode, QWidget* parent)>;
    static void setTypeWordPicker(TypeWordPicker picker);

    void AddRecord() override;
    void EditRecord(const QString& code) override;
    void PrepareAdd();
    void PrepareEdit();

    bool CheckInput() override;
    bool SaveNewRecord() override;
    bool SaveChangedRecord() override;

    // "修改编码".
    void EditCodeClick();
    // "自动编码" toggled by the operator.
    void AutoCodeToggled(bool on);
    void PickCategory();
    void PickTypeWord(QLineEdit* target, int typeCode);

    // The texts of the page / putting a form into it.
    GoodsForm form() const;

    QCheckBox* btnAutoCode;
    QPushButton* btnEditCode;
    QLabel* lbName;
    QLineEdit* edtName;
    QLabel* lbIMCode;
    QLineEdit* edtIMCode;
    ButtonEdit* cbbCls;
    QLabel* lbState;
    QComboBox* cbbState;
    QLabel* lbDW;
    ButtonEdit* edtDW;
    QLabel* lbKG;
    ButtonEdit* edtKG;
    QLabel* lbPinPai;
    ButtonEdit* edtPinPai;
    QLabel* lbColor;
    ButtonEdit* edtColor;
    QLabel* lbSn;
    QLineEdit* edtSn;
    QLabel* lbInPrice;
    QLineEdit* edtInPrice;
    QLabel* lbOutPrice;
    QLineEdit* edtOutPrice;
    QLabel* lbLow;
    QLineEdit* edtLow;
    QLabel* lbHi;
    QLineEdit* edtHi;
    QLabel* lbRemark;
    QLineEdit* edtRemark;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputs();
    void applyColumnCaptions();
    void focusInput(GoodsInput input, bool selectText);
    void writeRow(int row, const GoodsRecord& record, bool created);

    DataSet& goods_;
};
