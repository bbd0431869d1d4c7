#pragma once

#include "framework/base_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "服务器配置程序": where a network installation finds its database server. Shown when the
// server could not be reached; saves to SysSet.ini [Servercfg] and takes effect at the next start.
// A short form shows the server address only; "更多" unfolds port, user name and password.
class TfrmNetConfig : public TfrmBase {
    Q_OBJECT
public:
    static constexpr int ShortHeight = 285;
    static constexpr int FullHeight = 446;

    explicit TfrmNetConfig(const QString& iniPath, QWidget* parent = nullptr);

    bool isFullForm() const;
    void setFullForm(bool full);

    QRadioButton* btnLan = nullptr;
    QLineEdit* edtIP = nullptr;
    QLineEdit* edtPort = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtPwd = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    void btnYesClick();
    void loadFields();

    QString iniPath_;
    QWidget* morePanel_ = nullptr;
};
