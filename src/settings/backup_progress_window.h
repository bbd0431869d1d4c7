#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "settings/rules/backup_commands.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The small window of a backup through the companion service (the network menu and exit backups,
// the cloud exit backup): the note, a progress bar that advances with every chunk received (it
// runs back and forth while the server works), the time taken with the longest wait, and "取消"
// (Esc too). It is modal and keeps drawing while the backup waits, so the program stays visibly
// alive and only this window takes input.
class BackupProgressWindow : public QDialog, public BackupProgress {
    Q_OBJECT
public:
    explicit BackupProgressWindow(QWidget* parent = nullptr);

    void showProgress(const QString& note) override;
    void setMaximum(qint64 maximum) override;
    void setValue(qint64 value) override;
    void hideProgress() override;
    bool cancelRequested() override;

    QProgressBar* ProgressBar = nullptr;
    QLabel* lbBackupNote = nullptr;
    QLabel* lbElapsed = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    // Esc and the window's close ask the backup to stop; the backup closes the window.
    void reject() override;

private:
    void showElapsed();

    // QProgressBar counts in int: large totals are shown in KiB.
    qint64 scale_ = 1;
    QElapsedTimer elapsed_;
    bool cancelled_ = false;
};
