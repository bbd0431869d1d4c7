#pragma once

#include <QString>

// Where the program keeps the files it reads and writes while it runs: data/ (the account sets,
// the registry MUTILDB.FDB, the template xmSale.FDB), Backup/, GridDB/, Reports/, Excel/ and
// SysSet.ini. That folder is the session's AppPath.
//
// A program folder the user may write into (the build folder, a portable copy on a USB stick)
// keeps them beside the executable. An installed copy keeps them in the user's data folder: when
// the program folder is read-only, or when it carries the mark the package installs (root may
// write into /opt/ximo, and still nothing is written there). The user's folder is laid out from
// the templates of the program folder; see prepare().
class DataHome {
public:
    DataHome(const QString& programFolder, const QString& userFolder);

    // The running program: the folder of its executable and the user's data folder of "ximo"
    // (~/.local/share/ximo; the same for every program of the package, whatever its file name).
    static DataHome ofThisProgram();

    // The file whose presence in the program folder marks an installed copy.
    static QString installedMarkName() { return QStringLiteral("installed"); }

    bool besideProgram() const;
    // The chosen folder, ending in "/"; empty when the user's folder is needed but unknown.
    QString folder() const;
    // The program folder, ending in "/": where the shipped templates are read from.
    QString programFolder() const { return program_; }

    // Makes the chosen folder ready. Beside the program there is nothing to do. In the user's folder:
    // creates the folders; copies the registry and the spreadsheet and print templates that are
    // missing (the user's copies hold his account sets and may have been edited); copies the template
    // account set when missing or when the program's differs from the copy (a newer program brings
    // a newer schema). Answers false with the reason in `error` when a folder or a copy fails.
    bool prepare(QString* error = nullptr) const;

private:
    QString program_;
    QString user_;
};
