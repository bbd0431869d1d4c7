#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The exit dialog "退出系统": leave directly, leave after the exit backup, or stay ("X").
// Closing it any other way (Esc, the window manager) counts as leaving.
class TfrmClose : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Exit, BackupAndExit, Stay };

    explicit TfrmClose(QWidget* parent = nullptr);

    Choice choice() const { return choice_; }

    QPushButton* SpeedButton2 = nullptr;  // 直接退出
    QPushButton* SpeedButton3 = nullptr;  // 备份退出
    QPushButton* SpeedButton1 = nullptr;  // X
    // Shown while a backup that reports progress runs (cloud mode).
    QProgressBar* ProgressBar = nullptr;
    QLabel* lbBackupNote = nullptr;

private:
    Choice choice_ = Choice::Exit;
};
