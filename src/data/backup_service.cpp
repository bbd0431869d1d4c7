/*
 * Names, copies and compresses account-set files for backups. run() makes a working copy with
 * copyToNewFile(), compresses it to the backup path either directly or through a private ".part"
 * file renamed into place, and then removes the working copy on every outcome. freeName() and
 * stampedWorkingCopy() choose paths that do not exist yet by appending "_2", "_3", ...;
 * copyToNewFile() refuses an existing target, flushes and fsyncs the new file and deletes it on
 * failure.
 */
#include "data/backup_service.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/backup_stream.h"

namespace {

constexpr qint64 kCopyChunk = 1024 * 1024;

}  // namespace

QString AccountSetBackup::workingCopyName(const QString& chosen) {
    // The test looks anywhere in the name: "data.fdb.old" is kept unchanged, while "data" becomes
    // "data.FDB".
    if (chosen.toLower().contains(QLatin1String(".fdb"))) return chosen;
    return chosen + QStringLiteral(".FDB");
}

QString AccountSetBackup::backupNameOf(const QString& workingCopy) {
    // Assumes a four-character ending such as ".FDB": "backup.FDB" becomes "backup.fbz".
    return workingCopy.left(workingCopy.size() - 4) + QStringLiteral(".fbz");
}

QString AccountSetBackup::freeName(const QString& dir, const QString& stem, const QString& suffix) {
    const QDir folder(dir);
    QString candidate = folder.filePath(stem + suffix);
    // Numbering starts at 2: stem.FDB, then stem_2.FDB, stem_3.FDB; the path is only tested here,
    // not created.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix));
    return candidate;
}

QString AccountSetBackup::stampedWorkingCopy(const QString& dir, const QDateTime& moment) {
    const QDir folder(dir);
    const QString stamp = moment.toString(QStringLiteral("yyyy-MM-dd hh_mm_ss"));
    QString stem = stamp;
    // Both names are tested because each backup needs a free working-copy name and a free stream
    // name.
    for (int n = 2; QFileInfo::exists(folder.filePath(stem + QStringLiteral(".FDB"))) ||
                    QFileInfo::exists(folder.filePath(stem + QStringLiteral(".fbz")));
         ++n)
        stem = QStringLiteral("%1_%2").arg(stamp).arg(n);
    return folder.filePath(stem + QStringLiteral(".FDB"));
}

bool AccountSetBackup::copyToNewFile(const QString& source, const QString& target, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    QFile out(target);
    // NewOnly: the file is created here or the copy fails; an existing file is never touched.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return fail(out.errorString());
    bool ok = true;
    QString why;
    while (ok && !in.atEnd()) {
        const QByteArray part = in.read(kCopyChunk);
        if (part.isEmpty() && in.error() != QFileDevice::NoError) {
            ok = false;
            why = in.errorString();
        } else if (out.write(part) != part.size()) {
            ok = false;
            why = out.errorString();
        }
    }
    // fsync on the open handle pushes the copy to disk; a failure here also removes the target.
    if (ok && (!out.flush() || ::fsync(out.handle()) != 0)) {
        ok = false;
        why = out.errorString();
    }
    out.close();
    if (!ok) {
        // Only a file this call created with NewOnly is removed, so no existing file is ever
        // deleted.
        QFile::remove(target);
        return fail(why);
    }
    return true;
}

AccountSetBackup::Result AccountSetBackup::run(const QString& source, const QString& workingCopy,
                                               const QString& backupPath, Existing existing) {
    if (!copyToNewFile(source, workingCopy)) return Result::CopyFailed;
    bool ok = false;
    if (existing == Existing::Replace) {
        ok = CompressFile(workingCopy, backupPath);
    } else if (!QFileInfo::exists(backupPath)) {
        // Written beside under a private name, then renamed; the rename refuses an existing target.
        QTemporaryFile part(backupPath + QStringLiteral(".XXXXXX.part"));
        if (part.open()) {
            part.close();
            // QFile::rename refuses an existing backupPath, so the run fails if a file appeared
            // there meanwhile; the QTemporaryFile then deletes the ".part" file when it goes out
            // of scope.
            ok = CompressFile(workingCopy, part.fileName()) && QFile::rename(part.fileName(), backupPath);
        }
    }
    // The working copy is removed whether compression succeeded or not.
    QFile::remove(workingCopy);
    return ok ? Result::Ok : Result::CompressFailed;
}
