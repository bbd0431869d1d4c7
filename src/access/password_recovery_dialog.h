#pragma once

#include "framework/base_window.h"

class QLineEdit;
class QPushButton;
class Tdm;

// "找回密码": operator name, recovery question and answer; when they match, the operator sets a
// new password (the old one is kept only as a hash and cannot be shown). Rules: PasswordRecovery.
class TfrmGetPassWord : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmGetPassWord(Tdm& dm, QWidget* parent = nullptr);

    // Presets the operator name (the login page passes its choice) and looks up its question.
    void setOperatorName(const QString& name);
    // Leaving the name field: the question of that operator.
    void fillQuestion();
    // "提交(&Y)".
    void btnYesClick();

    QLineEdit* edtUserCode = nullptr;
    QLineEdit* edtWen = nullptr;
    QLineEdit* edtTi = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnClose = nullptr;

private:
    Tdm& dm_;
};
