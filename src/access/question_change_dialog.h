#pragma once

#include "framework/base_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

// "修改当前操作员的密码提示问题": the logged-in operator changes his recovery question and answer
// after giving his password and the old ones. Rules: QuestionChange.
class TfrmModWenTi : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmModWenTi(Tdm& dm, QWidget* parent = nullptr);

    // "确定(&Y)".
    void btnYesClick();

    QLineEdit* edtCode = nullptr;
    QLineEdit* edtPassword = nullptr;
    QComboBox* cbbOldWenTi = nullptr;
    QLineEdit* edtOldDaan = nullptr;
    QComboBox* cbbNewWenTi = nullptr;
    QLineEdit* edtNewDaan = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Tdm& dm_;
};
