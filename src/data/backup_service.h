#pragma once

#include <QDateTime>
#include <QString>

// Backup files of an account set, without windows or messages: the working copy of the database
// file, its backup stream (.fbz) and the names of both. The caller closes every connection to the
// account set before it calls run(), so that the file read is a consistent database.
class AccountSetBackup {
public:
    enum class Result {
        Ok,
        CopyFailed,      // the working copy could not be made (e.g. a file of that name exists)
        CompressFailed,  // reading the copy or writing the backup stream failed
    };
    enum class Existing { Replace, Keep };

    // The working copy of a name typed in the save dialog: ".FDB" is appended unless the
    // lower-cased name already holds ".fdb".
    static QString workingCopyName(const QString& chosen);
    // The backup file of a working copy: its name without the last four characters, plus ".fbz".
    static QString backupNameOf(const QString& workingCopy);

    // Copies source to workingCopy, refusing to replace an existing file, writes the backup stream
    // of the copy to backupPath and removes the copy again. With Existing::Keep an existing file at
    // backupPath is never replaced (the backup then fails); with Replace it is replaced only once
    // the new stream is complete. A failed run leaves no partial file behind.
    static Result run(const QString& source, const QString& workingCopy, const QString& backupPath,
                      Existing existing = Existing::Replace);

    // The working copy of a backup taken at `moment` in folder `dir`: dir/"yyyy-MM-dd hh_mm_ss.FDB".
    // When that name or its backup name is already taken (two backups within one second) the name
    // gets "_2", "_3", ... so that no earlier backup is ever overwritten.
    static QString stampedWorkingCopy(const QString& dir, const QDateTime& moment);

    // A path in dir named stem + suffix, or stem + "_2" + suffix, ... whichever does not exist yet.
    static QString freeName(const QString& dir, const QString& stem, const QString& suffix);

    // Copies a file to a new file (never replacing one) and flushes it to disk. On failure the
    // new file is removed again. error receives the reason.
    static bool copyToNewFile(const QString& source, const QString& target, QString* error = nullptr);
};
