#include "settings/system_commands.h"

bool runSystemDialog(const QString& entryName, Tdm& dm, QWidget* parent) {
    Q_UNUSED(entryName);
    Q_UNUSED(dm);
    Q_UNUSED(parent);
    return false;
}

bool runBackupCommand(const QString& entryName, Tdm& dm, QWidget* parent) {
    Q_UNUSED(entryName);
    Q_UNUSED(dm);
    Q_UNUSED(parent);
    return false;
}

bool runExitBackup(Tdm& dm, QWidget* parent) {
    Q_UNUSED(dm);
    Q_UNUSED(parent);
    return false;
}
