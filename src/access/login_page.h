#pragma once

#include "framework/base_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// The login page "系统登陆", shown modally by start-up after the account set is open. The
// operator picks his name from the list of operators in use and types his password; start-up
// asks CanLogin() afterwards. The rules live in LoginService.
class TfrmLogin : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmLogin(Tdm& dm, QWidget* parent = nullptr);

    bool CanLogin() const { return canLogin_; }

    // Fills the name list from the database and presets the last operator.
    void loadNames();
    // "登 陆(&L)".
    void btnLoginClick();

    QComboBox* cbbName = nullptr;
    QLineEdit* edtPassWord = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openRecovery();

    Tdm& dm_;
    bool canLogin_ = false;
};
