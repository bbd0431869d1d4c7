#pragma once

#include "framework/base_window.h"

class QPushButton;
class QRadioButton;

// "网络设置": how this workstation reaches its account sets from the next start on. Offers
// standalone, network server and cloud server; network and cloud open their server settings
// dialog (TfrmNetConfig, TfrmYunConfig), and the kind is stored in SysSet.ini [SysSet] DBType only
// once that dialog has saved. Every change takes effect at the next start.
class TfrmConnectionKind : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmConnectionKind(const QString& iniPath, QWidget* parent = nullptr);

    QRadioButton* rbStandalone = nullptr;
    QRadioButton* rbNetwork = nullptr;
    QRadioButton* rbCloud = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;

    // The kind the choice stands for (326, 929, 912).
    int chosenKind() const;

protected:
    // Runs a server settings dialog modally; a seam for tests.
    virtual int runModal(QDialog& dialog);

private:
    void btnYesClick();

    QString iniPath_;
};
