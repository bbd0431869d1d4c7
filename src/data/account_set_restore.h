#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

class QTemporaryFile;

// Restoring an account-set file from a backup, without windows or messages. The current file is
// never put at risk: the chosen backup is first turned into a complete database file beside the
// account set and checked (a backup stream must inflate to exactly its announced size, the engine
// must validate the result fully, and it must hold every table and column of an account set); only
// then is the current file copied to a dated safety copy and the checked file renamed over it in one
// step.
//
//   AccountSetRestore restore(accountSetFile, backupFolder);
//   if (restore.stage(chosen) == AccountSetRestore::Result::Ok)   // nothing changed yet
//       ... close every connection to the account set ...
//       restore.install(now);                                     // the one change
class AccountSetRestore {
public:
    enum class Result {
        Ok,
        SourceMissing,  // the chosen file does not exist
        Invalid,        // not a backup stream of ours, or not a database of our schema
        WriteFailed,    // the file system refused (full disk, no rights, file busy)
    };

    AccountSetRestore(const QString& accountSetFile, const QString& safetyFolder);
    // Removes a staged file that was not installed.
    ~AccountSetRestore();
    AccountSetRestore(const AccountSetRestore&) = delete;
    AccountSetRestore& operator=(const AccountSetRestore&) = delete;

    // Prepares the chosen file: a name ending in ".fbz" (any case) is read as a backup stream,
    // any other name as a database file. The chosen file is only read.
    Result stage(const QString& chosenFile);

    // Keeps the current account-set file (when there is one) as
    // safetyFolder/<name>_恢复前_yyyyMMdd_hhmmss.FDB, then renames the staged file over the
    // account-set file. Call with every connection to the account set closed.
    Result install(const QDateTime& moment);

    // The safety copy made by install(), empty before or when there was no current file.
    const QString& safetyCopy() const { return safetyCopy_; }
    // Why the last step failed, in words; for Invalid the reason the operator is shown after
    // "恢复失败。".
    const QString& error() const { return error_; }

    // True when the file is a whole account set: the engine validates every page, record and index
    // without errors, and it holds every table and column of an account set. The file is only read:
    // the check works on a scratch copy, since attaching rewrites a database's header.
    static bool isAccountSetDatabase(const QString& file, QString* why = nullptr);

private:
    // The checks themselves, on a copy they may change.
    static bool checkScratchCopy(const QString& file, QString* why);
    Result fail(Result result, const QString& why);

    QString target_;
    QString safetyFolder_;
    std::unique_ptr<QTemporaryFile> staged_;
    QString safetyCopy_;
    QString error_;
};
