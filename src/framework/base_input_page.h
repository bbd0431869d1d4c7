#pragma once

#include "framework/base_window.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The modal input page for one record (TfrmBaseInput): the code edit edtCode "编码" and the
// buttons "保存(&S)", "新增(&A)", "关闭(&C)". Pages add their edits to inputGrid() below the code.
class TfrmBaseInput : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseInput(QWidget* parent = nullptr);

    // Empties every plain edit and memo and sets every date picker to now; edits with a button
    // (ButtonEdit), drop-down boxes and check boxes keep their values.
    virtual void ClearInputs();
    // Disables every control of the page except btnClose and btnPrint, which are enabled.
    virtual void LockInputs();

    QLabel* lbCode;
    QLineEdit* edtCode;
    QPushButton* btnSave;
    QPushButton* btnAdd;
    QPushButton* btnClose;

protected:
    // Row 0 holds the code; pages add their rows from 1 on.
    QGridLayout* inputGrid() const { return inputGrid_; }

private:
    QGridLayout* inputGrid_;
};
