#pragma once

#include <QString>

class QWidget;
class Tdm;

// The system-menu dialogs of the settings subsystem (mmSysSet, mmSQL, mmClean). False when the entry
// is not one of them or this build has no dialog for it.
bool runSystemDialog(const QString& entryName, Tdm& dm, QWidget* parent);

// The backup and restore commands of the system menu (mmBackup, mmRest). False when the entry is
// not one of them.
bool runBackupCommand(const QString& entryName, Tdm& dm, QWidget* parent);

// The backup chosen in the exit dialog. False when this build cannot make one.
bool runExitBackup(Tdm& dm, QWidget* parent);
