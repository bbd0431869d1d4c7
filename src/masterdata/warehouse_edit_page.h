#pragma once

#include "masterdata/record_edit_page.h"
#include "masterdata/rules/warehouse_record.h"

class ButtonEdit;

// The warehouse input page TfrmEditCkInfo: one add (several inserts) or one edit of a ZLCKINFO
// row; "修改名称" renames the warehouse in bills and stock too.
class TfrmEditCkInfo : public TfrmRecordEdit {
    Q_OBJECT
public:
    explicit TfrmEditCkInfo(Tdm& dm, QWidget* parent = nullptr);

    // A row that cannot be read is reported here, not by the list page.
    void EditRecord(const QString& name) override;

    ButtonEdit* edtMan;
};
