/*
 * Maps menu entry names to the settings dialogs and backup commands, each shown modally from a
 * stack object. The two dispatchers return true when they handled the name and false for names
 * they don't know, so the caller can try other handlers.
 */
#include "settings/system_commands.h"

#include "data/data_module.h"
#include "settings/backup_progress_window.h"
#include "settings/init_sys_dialog.h"
#include "settings/rules/backup_commands.h"
#include "settings/sql_console_dialog.h"
#include "settings/sys_set_dialog.h"

bool runSystemDialog(const QString& entryName, Tdm& dm, QWidget* parent) {
    if (entryName == QLatin1String("mmSysSet")) {
        TfrmSysSet dialog(dm, parent);
        dialog.exec();
        return true;
    }
    if (entryName == QLatin1String("mmSQL")) {
        TfrmSQL dialog(dm, parent);
        dialog.exec();
        return true;
    }
    if (entryName == QLatin1String("mmClean")) {
        TfrmInitSys dialog(dm, parent);
        dialog.exec();
        return true;
    }
    return false;
}

bool runBackupCommand(const QString& entryName, Tdm& dm, QWidget* parent) {
    if (entryName == QLatin1String("mmBackup")) {
        // A backup on the server shows its progress window, with the time taken and "取消".
        BackupProgressWindow progress(parent);
        progress.setWindowTitle(QStringLiteral("备份当前账套"));
        // The progress window lives on this stack frame for the whole mmBackupClick call.
        BackupCommands(dm).mmBackupClick(&progress);
        return true;
    }
    if (entryName == QLatin1String("mmRest")) {
        BackupCommands(dm).mmRestClick();
        return true;
    }
    return false;
}

bool runExitBackup(Tdm& dm, QWidget* parent) {
    BackupProgressWindow progress(parent);
    BackupCommands(dm).exitBackup(&progress);
    // Always reports the command as handled.
    return true;
}
