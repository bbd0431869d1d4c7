/*
 * Runs the system menu's backup and restore commands and the backup taken at exit, choosing the
 * path by the session's DBType. A standalone account set is copied and compressed locally through
 * AccountSetBackup. A network server is asked to back itself up through its companion service. A
 * cloud account set is downloaded into the backup folder and checked before it gets its final
 * name. The local paths share one order: close the connection inside a WaitScope, do the file
 * work, reopen through reconnect() after the wait panel has closed, then show the result.
 */
#include "settings/rules/backup_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "core/backup_stream.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/account_set_restore.h"
#include "data/backup_service.h"
#include "data/companion_client.h"
#include "data/connection_kinds.h"
#include "data/data_module.h"

namespace {

// Each filter is "label|patterns": a backup is saved only as .fbz, while a restore accepts a plain
// .fdb database as well as a compressed .fbz.
const QString kFileFilter = QStringLiteral("Ximo软件账套文件|*.fbz");
const QString kRestoreFilter = QStringLiteral("Ximo软件账套文件|*.fdb;*.fbz");
const QString kWaitCaption = QStringLiteral("系统提示");
// The caption of a plain message (the program's title).
const QString kPlainCaption = QStringLiteral("Ximo出入库管理软件");
const QString kUseAdmin = QStringLiteral("请使用admin管理员帐号备份。");
const QString kBackupFailed = QStringLiteral("备份失败。");

}  // namespace

// Only a reference to the data module is kept, so the Tdm must outlive these commands.
BackupCommands::BackupCommands(Tdm& dm) : dm_(dm) {}

// Plain concatenation with no separator added: dataDir "D:/Ximo/Data/" and CurDBName "A01" give
// "D:/Ximo/Data/A01.FDB", so dataDir must end with a separator.
QString BackupCommands::accountSetFile() const {
    return dm_.session().dataDir() + dm_.session().CurDBName + QStringLiteral(".FDB");
}

// Like accountSetFile, this relies on AppPath ending with a separator.
QString BackupCommands::backupFolder() const { return dm_.session().AppPath + QStringLiteral("Backup"); }

// An exact, case-sensitive comparison, so "Admin" does not count as admin.
bool BackupCommands::isAdmin() const { return dm_.session().CurUserCode == QLatin1String("admin"); }

// Only a ConnectionFailure is caught and shown; callers then go on to show their own result
// message. Any other exception propagates.
void BackupCommands::reconnect() {
    try {
        dm_.connectByKind();
    } catch (const ConnectionFailure& failure) {
        ShowError(failure.text());
    }
}

// ---- menu backup ----

void BackupCommands::mmBackupClick(BackupProgress* progress) {
    // An unlisted DBType does nothing and shows no message.
    switch (dm_.session().DBType) {
        case kDBTypeStandalone:
            standaloneBackup();
            return;
        case kDBTypeNetwork:
            serverBackup(progress);
            return;
        default:
            return;  // a cloud account set is backed up on exit only
    }
}

void BackupCommands::standaloneBackup() {
    const QString source = accountSetFile();
    // A missing source stops the backup before any folder is created or the connection is touched.
    if (!QFileInfo::exists(source)) {
        ShowError(QStringLiteral("源数据文件已经不存在，备份数据失败"));
        return;
    }
    // The folder is created first so the save dialog can open in it on first use.
    QDir().mkpath(backupFolder());
    QString chosen =
        prompter().saveFileName(QStringLiteral("备份当前帐套"), backupFolder(), kFileFilter).trimmed();
    // A cancelled dialog returns here, before the connection is closed.
    if (chosen.isEmpty()) return;
    // The file dialog adds the filter's ".fbz" to a bare name; the backup name adds it once more.
    if (chosen.endsWith(QLatin1String(".fbz"), Qt::CaseInsensitive) && chosen.size() > 4) chosen.chop(4);
    // For example, "D:/Bak/a.fbz" is chopped to "D:/Bak/a" before both names are derived. The size
    // guard keeps a name that is only ".fbz".
    const QString workingCopy = AccountSetBackup::workingCopyName(chosen);
    const QString backup = AccountSetBackup::backupNameOf(workingCopy);

    // Declared outside the block so the result outlives the WaitScope; the wait panel closes
    // before reconnecting and before any message box appears.
    AccountSetBackup::Result result;
    {
        WaitScope wait(kWaitCaption, QStringLiteral("正在备份当前账套，请稍后......"));
        // No connection of the program may hold the file while it is read.
        dm_.disconnect();
        // Replace lets the manual backup take the name the operator chose, unlike the exit backup,
        // which passes Keep.
        result = AccountSetBackup::run(source, workingCopy, backup, AccountSetBackup::Existing::Replace);
    }
    // Reconnects whatever the result, so a failed backup still leaves the program connected.
    reconnect();
    switch (result) {
        case AccountSetBackup::Result::Ok:
            ShowInfo(QStringLiteral("已成功备份当前账套。"));
            break;
        case AccountSetBackup::Result::CopyFailed:
            ShowError(QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
            break;
        case AccountSetBackup::Result::CompressFailed:
            ShowError(kBackupFailed);
            break;
    }
}

void BackupCommands::serverBackup(BackupProgress* progress) {
    // Only the admin account may ask the server for a backup, here and on exit.
    if (!isAdmin()) {
        ShowInfo(kUseAdmin);
        return;
    }
    const QString host = dm_.session().ServerIP.trimmed();
    CompanionReply reply;
    // With a progress window, the request can be cancelled through the predicate. Without one, the
    // wait panel is shown and the client's default timeout applies, with no cancel.
    if (progress) {
        // The server may take minutes: the window shows the time taken and lets the operator stop.
        progress->showProgress(serverProgressNote());
        reply = CompanionClient::requestBackup(host, dm_.serverPorts().companion, dm_.session().CurDBName,
                                               CompanionClient::kBackupTimeoutMs,
                                               [progress] { return progress->cancelRequested(); });
        progress->hideProgress();
    } else {
        WaitScope wait(kWaitCaption, serverProgressNote());
        reply = CompanionClient::requestBackup(host, dm_.serverPorts().companion, dm_.session().CurDBName);
    }
    // On success the server's own reply text is shown; other failures show the reply's error under
    // the program title.
    if (reply.ok)
        ShowInfo(reply.text);
    else if (reply.cancelled)
        ShowInfo(cancelledText());
    else
        ShowNotice(kPlainCaption, reply.error);
}

// ---- exit backup ----

void BackupCommands::exitBackup(BackupProgress* progress) {
    // Exit is the only point at which a cloud account set is backed up.
    switch (dm_.session().DBType) {
        case kDBTypeStandalone:
            standaloneExitBackup();
            return;
        case kDBTypeNetwork:
            serverBackup(progress);
            return;
        case kDBTypeCloud:
            cloudExitBackup(progress);
            return;
        default:
            return;
    }
}

void BackupCommands::standaloneExitBackup() {
    QString folder = dm_.session().AutoDir.trimmed();
    // An empty AutoDir falls back to the Backup folder, creating it. A set AutoDir that is not a
    // directory stops before the connection is closed.
    if (folder.isEmpty()) {
        folder = backupFolder();
        QDir().mkpath(folder);
    } else if (!QFileInfo(folder).isDir()) {
        ShowInfo(QStringLiteral("指定的备份目录不存在，请在系统管理-系统设置窗口重新设置备份目录。"));
        return;
    }
    // Never the name of an earlier backup, also for two exits within one second.
    const QString workingCopy = AccountSetBackup::stampedWorkingCopy(folder, dm_.now());
    const QString backup = AccountSetBackup::backupNameOf(workingCopy);

    AccountSetBackup::Result result;
    {
        WaitScope wait(kWaitCaption, QStringLiteral("正在备份当前账套，请稍后......"));
        dm_.disconnect();
        // Keep, together with the time-stamped name, prevents an exit backup from overwriting an
        // earlier one.
        result =
            AccountSetBackup::run(accountSetFile(), workingCopy, backup, AccountSetBackup::Existing::Keep);
    }
    reconnect();
    switch (result) {
        case AccountSetBackup::Result::Ok:
            // The message names the compressed backup's full path.
            ShowInfo(QStringLiteral("数据已成功备份至：") + backup);
            break;
        case AccountSetBackup::Result::CopyFailed:
            ShowWarning(QStringLiteral("本次备份不成功，请在系统管理页面手工备份数据。"));
            break;
        case AccountSetBackup::Result::CompressFailed:
            ShowError(kBackupFailed);
            break;
    }
}

void BackupCommands::cloudExitBackup(BackupProgress* progress) {
    if (!isAdmin()) {
        ShowInfo(kUseAdmin);
        return;
    }
    const QString folder = dm_.session().AutoDir.trimmed();
    // Unlike the standalone exit backup, the folder must already exist; it is neither created nor
    // replaced by a default.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowInfo(QStringLiteral("备份目录不存在，请在系统管理-系统设置窗口重新设置备份目录。"));
        return;
    }
    // An undecodable key stops here, before any progress is shown or any connection is made.
    const std::optional<CloudKey> key = CloudKey::decode(dm_.session().CloudKey);
    if (!key) {
        ShowError(QStringLiteral("云端密钥无效，不能备份。"));
        return;
    }
    const QString dbName = dm_.session().CurDBName;
    // The name is "DBK_" + database name + "_Dbak" + 14 digits of the current time down to the
    // second, e.g. "DBK_A01_Dbak" followed by those digits.
    const QString stem = QStringLiteral("DBK_") + dbName + QStringLiteral("_Dbak") +
                         dm_.now().toString(QStringLiteral("yyyyMMddhhmmss"));

    // Shown before the block and hidden only after it, so every outcome inside the block,
    // including an early error, ends with hideProgress.
    if (progress) progress->showProgress(cloudProgressNote());
    QString error;
    QString target;
    bool cancelled = false;
    {
        // The stream arrives in a private file beside the target and gets its name only when checked.
        QTemporaryFile part(QDir(folder).filePath(QLatin1Char('.') + stem + QStringLiteral(".XXXXXX.part")));
        if (!part.open()) {
            error = QStringLiteral("不能在备份目录中写入文件：") + part.errorString();
        } else {
            bool sized = false;
            const CompanionReply reply = CompanionClient::downloadBackup(
                key->host(), dm_.serverPorts().companion, dbName, part,
                [&](qint64 received, qint64 total) {
                    if (progress) {
                        // sized makes only the first callback set the bar's maximum; later
                        // callbacks only move the value.
                        if (!sized) progress->setMaximum(total);
                        progress->setValue(received);
                    }
                    sized = true;
                    // Returning false asks the download to stop once the operator has pressed
                    // cancel.
                    return !(progress && progress->cancelRequested());
                },
                dm_.serverPorts().companionTimeoutMs, CompanionClient::kBackupTimeoutMs,
                [progress] { return progress && progress->cancelRequested(); });
            // A failed reply that arrives while cancel is pending counts as cancelled, so the
            // operator sees the cancel text rather than the resulting error.
            cancelled = reply.cancelled || (!reply.ok && progress && progress->cancelRequested());
            // Flushed before closing so that a write failure is detected before the file is
            // checked or renamed.
            const bool flushed = part.flush();
            part.close();
            if (!reply.ok) {
                error = reply.error;
            } else if (!flushed) {
                error = QStringLiteral("写入备份文件失败。");
            } else {
                // The announced size arrived; it must also inflate to a whole account set.
                QTemporaryDir scratch;
                const QString image = scratch.filePath(QStringLiteral("image.fdb"));
                QString why;
                // The download is inflated into a scratch folder and must open as an account-set
                // database. why adds the reason, and the scratch folder is removed at the end of
                // this block.
                if (!scratch.isValid() || !DecompressFile(part.fileName(), image) ||
                    !AccountSetRestore::isAccountSetDatabase(image, &why)) {
                    error = QStringLiteral("下载的备份数据不完整或已损坏。") + why;
                } else {
                    // freeName picks an unused name for the stem in the folder; only a checked
                    // download receives it.
                    target = AccountSetBackup::freeName(folder, stem, QStringLiteral(".fbz"));
                    if (!QFile::rename(part.fileName(), target)) {
                        error = QStringLiteral("写入备份文件失败。");
                        target.clear();
                    }
                }
            }
        }
    }
    if (progress) progress->hideProgress();
    // An empty error means the rename succeeded; cancelled matters only when an error was set.
    if (error.isEmpty())
        ShowInfo(QStringLiteral("数据已成功下载至：") + target);
    else if (cancelled)
        ShowInfo(cancelledText());
    else
        ShowError(error);
}

// ---- restore ----

void BackupCommands::mmRestClick() {
    // Server kinds are refused here; only a local account-set file can be restored by this
    // program.
    if (dm_.session().isServerKind()) {
        ShowWarning(QStringLiteral("提示：网络版请在服务器端的帐套管理程序中恢复帐套信息。"));
        return;
    }
    QDir().mkpath(backupFolder());
    const QString chosen =
        prompter().openFileName(QStringLiteral("恢复当前帐套文件"), backupFolder(), kRestoreFilter).trimmed();
    QString message;
    bool restored = false;
    // A cancelled dialog skips the restore but still reaches the reconnect check and the log
    // entry.
    if (!chosen.isEmpty()) {
        WaitScope wait(kWaitCaption, QStringLiteral("正在恢复账套，请稍后......"));
        // Closed before the chosen file is read: it may be the account-set file itself.
        dm_.disconnect();
        AccountSetRestore restore(accountSetFile(), backupFolder());
        // install runs only after stage succeeds, and its failure shows the same "file in use"
        // text as a failed write during staging.
        switch (restore.stage(chosen)) {
            case AccountSetRestore::Result::Ok:
                restored = restore.install(dm_.now()) == AccountSetRestore::Result::Ok;
                if (!restored) message = QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。");
                break;
            case AccountSetRestore::Result::SourceMissing:
                message = QStringLiteral("源文件不存在。");
                break;
            case AccountSetRestore::Result::Invalid:
                message = QStringLiteral("恢复失败。") + restore.error();
                break;
            case AccountSetRestore::Result::WriteFailed:
                message = QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。");
                break;
        }
    }
    // Reconnects only if the connection is closed, so a cancelled dialog leaves the open
    // connection as it was.
    if (!dm_.isConnected()) reconnect();
    // Logged after reconnecting, for every call, including a cancelled dialog and a failed
    // restore.
    dm_.WriteLog(QStringLiteral("执行账套恢复操作"));
    if (restored)
        ShowInfo(QStringLiteral("数据恢复成功，请重新启动本软件。"));
    else if (!message.isEmpty())
        ShowError(message);
}
