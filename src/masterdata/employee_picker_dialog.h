#pragma once

#include "masterdata/record_picker_base.h"

// The employee picker TfrmSelectEmp ("员工选择"): employees in service only.
//
//   TfrmSelectEmp picker(dm, this);
//   if (picker.exec() == QDialog::Accepted && picker.isSelected()) {
//       picker.selectedName();   // EMPNAME, trimmed (handler, warehouse keeper)
//       picker.selectedCode();   // EMPCODE, trimmed (operators made from an employee)
//   }
//
// The chosen row also stays current in dm.sharedQuery("fdSelectEmp") until the caller closes it.
class TfrmSelectEmp : public TfrmSelectBase {
    Q_OBJECT
public:
    explicit TfrmSelectEmp(Tdm& dm, QWidget* parent = nullptr);

    static PickerConfig Config();

protected:
    void RunAddPage() override;
};
