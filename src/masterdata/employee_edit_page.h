#pragma once

#include "masterdata/record_edit_page.h"
#include "masterdata/rules/employee_record.h"

class ButtonEdit;

// The employee input page TfrmEditEmployee: one add (several inserts in a row) or one edit of a
// ZLEMPLOYEE row; the staff number may be changed in place.
class TfrmEditEmployee : public TfrmRecordEdit {
    Q_OBJECT
public:
    explicit TfrmEditEmployee(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* edtName;
    ButtonEdit* edtClass;
};
