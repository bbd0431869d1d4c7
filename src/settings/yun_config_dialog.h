#pragma once

#include "framework/base_window.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "云端服务器配置": the cloud access key of a cloud installation, saved to SysSet.ini
// [Servercfg] UKEY. Shown when the cloud server could not be reached; takes effect at the next
// start. The stored key carries the database password, so it is not put on screen unless the
// operator asks for it with "显示已保存的密匙".
class TfrmYunConfig : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmYunConfig(const QString& iniPath, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* chkShowKey = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    void BitBtn1Click();
    void showStoredKey(bool show);

    QString iniPath_;
    QString storedKey_;
};
