#pragma once

#include "masterdata/record_edit_page.h"
#include "masterdata/rules/partner_record.h"

class ButtonEdit;
class QComboBox;

// The trading-partner input page TfrmEditCustom: one add (several inserts in a row) or one edit
// of a ZLCUSTOM row; "修改编码" moves the code in bills too.
class TfrmEditCustom : public TfrmRecordEdit {
    Q_OBJECT
public:
    explicit TfrmEditCustom(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* edtName;
    QLineEdit* edtIMCode;
    ButtonEdit* edtClass;
    QComboBox* cbbState;
};
