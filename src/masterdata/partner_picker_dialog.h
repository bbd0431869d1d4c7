#pragma once

#include "masterdata/record_picker_base.h"

// The trading-partner picker TfrmSelectCustom ("往来单位选择"): partners in use only.
//
//   TfrmSelectCustom picker(dm, this);
//   if (picker.exec() == QDialog::Accepted && picker.isSelected()) {
//       picker.selectedCode();   // CUSCODE, trimmed
//       picker.selectedName();   // CUSNAME, trimmed
//       picker.selectedValue("CUSADDR"), "CUSPHONE", "CUSMAN", ...
//   }
//
// The chosen row also stays current in dm.sharedQuery("fdSelectCustom") until the caller closes it.
class TfrmSelectCustom : public TfrmSelectBase {
    Q_OBJECT
public:
    explicit TfrmSelectCustom(Tdm& dm, QWidget* parent = nullptr);

    static PickerConfig Config();

protected:
    void RunAddPage() override;
};
