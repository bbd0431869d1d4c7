/*
 * Declares the current-operator password dialog: its boxes and buttons are public widgets, the
 * data module is held by reference, and showEvent refills the operator name at each show.
 */
#pragma once

#include "framework/base_window.h"

class QLineEdit;
class QPushButton;
class Tdm;

// "修改当前用户密码": the logged-in operator changes his own password. Rules: PasswordChange.
class TfrmModPWD : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmModPWD(Tdm& dm, QWidget* parent = nullptr);

    // "保存(&S)".
    void btnSaveClick();

    QLineEdit* edtCurUser = nullptr;
    QLineEdit* edtOldPWD = nullptr;
    QLineEdit* edtNewPWD = nullptr;
    QLineEdit* edtNewPWD2 = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Tdm& dm_;
};
