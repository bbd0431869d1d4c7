#pragma once

#include <QString>
#include <QtGlobal>

class Tdm;

// What a backup through the companion service shows while the server works and the backup
// travels: the note (for the cloud exit backup "正在备份...请不要执行任何操作"), a progress bar, the
// time it has taken and a "取消" button. The program's window implements it; tests record it.
class BackupProgress {
public:
    virtual ~BackupProgress() = default;
    virtual void showProgress(const QString& note) = 0;
    virtual void setMaximum(qint64 maximum) = 0;
    virtual void setValue(qint64 value) = 0;
    virtual void hideProgress() = 0;
    // Asked at least every few tenths of a second while the backup waits for the server: the
    // window stays alive (it shows the time taken) and true means the operator pressed "取消".
    virtual bool cancelRequested() { return false; }
};

// The backup and restore commands of the system menu and the exit dialog, by connection kind.
// Standalone backups and restores close the account-set connection for the whole file work and
// open it again afterwards; servers are asked through their companion service.
class BackupCommands {
public:
    explicit BackupCommands(Tdm& dm);

    // "备份当前账套" (mmBackup, also the home page's backup button). progress may be null (the
    // wait panel is shown then, without a cancel).
    void mmBackupClick(BackupProgress* progress = nullptr);
    // "恢复旧的账套" (mmRest).
    void mmRestClick();
    // "备份退出": the backup taken as the program ends. progress may be null.
    void exitBackup(BackupProgress* progress);

    static QString cloudProgressNote() { return QStringLiteral("正在备份...请不要执行任何操作"); }
    static QString serverProgressNote() { return QStringLiteral("正在备份当前账套，请稍后......"); }
    static QString cancelledText() { return QStringLiteral("已取消备份。"); }

private:
    QString accountSetFile() const;
    QString backupFolder() const;
    bool isAdmin() const;
    void standaloneBackup();
    void serverBackup(BackupProgress* progress);
    void standaloneExitBackup();
    void cloudExitBackup(BackupProgress* progress);
    // Opens the account set again; a failure is shown.
    void reconnect();

    Tdm& dm_;
};
