#pragma once

#include "framework/base_info_input_page.h"
#include "masterdata/rules/type_list_rules.h"

class Tdm;

// The type input page TfrmEditType: one word of a ZLTYPE list; Enter in the name saves. The code
// edit of the base is hidden.
class TfrmEditType : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditType(Tdm& dm, QWidget* parent = nullptr);

    void AddRecord() override;
    // code: the ID of the row.
    void EditRecord(const QString& code) override;
    void PrepareAdd();
    void PrepareEdit(const QString& id, const QString& word);

    bool CheckInput() override;
    bool SaveNewRecord() override;
    bool SaveChangedRecord() override;

    int FType = 0;
    QLineEdit* edtName;

private:
    TypeListRules rules_;
    int id_ = 0;
};
