#pragma once

#include "framework/base_input_page.h"
#include "framework/rules/op_type.h"

class Tdm;

// The master-data input page (TfrmBaseBaseInfoInput) with the add / edit save cycle:
// "保存(&S)" runs CheckInput, then SaveNewRecord (adding: the page stays open for the next
// record) or SaveChangedRecord (editing: the page closes); viewing refuses to save. "新增(&A)"
// stays disabled. Pages extend AddRecord and EditRecord and show themselves modally at their end.
class TfrmBaseBaseInfoInput : public TfrmBaseInput {
    Q_OBJECT
public:
    explicit TfrmBaseBaseInfoInput(Tdm& dm, QWidget* parent = nullptr);

    // A page's save of a new / changed record: true when stored. A database error is thrown and
    // reported by the save cycle; false means the page has said why itself.
    virtual bool SaveNewRecord() { return true; }
    virtual bool SaveChangedRecord() { return true; }
    // A page's check of the inputs: false after its own message stops the save silently.
    virtual bool CheckInput() { return true; }

    virtual void AddRecord();
    virtual void EditRecord(const QString& code);
    virtual void ViewRecord(const QString& code);

    // "保存(&S)".
    void SaveClick();
    // After a successful insert: a fresh record in add mode, with the next automatic code for
    // the goods, trading-unit and employee pages when their option says so.
    void PrepareNextRecord();

    TOpType FOpt = TOpType::otAdd;

protected:
    // The data module the page reads and writes through, handed in by whoever made the page.
    Tdm& dm() const { return dm_; }

private:
    Tdm& dm_;
};
