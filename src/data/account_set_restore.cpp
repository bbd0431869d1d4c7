/*
 * Stages a chosen backup or database file as a temporary file beside the account set, checks it on
 * a scratch copy, and then installs it over the account-set file. stage() fills staged_ by
 * inflating a ".fbz" stream or copying a plain file, then runs isAccountSetDatabase(); install()
 * needs that staged file, flushes it, keeps the current file as a safety copy and renames the
 * staged file over target_. Failures go through fail(), which stores the reason in error_; success
 * clears it. Because staged_ is a QTemporaryFile, a staged file that is never installed is deleted
 * when staged_ is reset or the object is destroyed.
 */
#include "data/account_set_restore.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>

#include "core/backup_stream.h"
#include "data/account_set_shape.h"
#include "data/backup_service.h"
#include "data/fb/connection.h"
#include "data/fb/database_validation.h"

namespace {

// How many missing parts a refusal names; the rest are counted.
constexpr int kPartsNamed = 5;

// The engine's text on one line, as the operator reads it after "恢复失败。".
QString oneLine(const QString& text) {
    // Each line is trimmed and loses one leading dash, then the lines are joined with "；": "  -
    // bad page\n\t- index broken" becomes "bad page；index broken", and blank lines are dropped.
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('-'))) line = line.mid(1).trimmed();
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (!line.isEmpty()) lines << line.simplified();
    }
    return lines.join(QStringLiteral("；"));
}

// Opens the file only to fsync it, so data written through other handles reaches the disk before
// the rename; false when the open or the fsync fails.
bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Truncates an existing target, since the staged temporary file already exists when this runs; a
// partial target is left for its owner to remove.
bool copyInto(const QString& source, const QString& target, QString& why) {
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly)) {
        why = in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        why = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray part = in.read(1024 * 1024);
        // An empty read without error simply lets atEnd() end the loop; a read error or a short
        // write fails, reporting whichever device has the error.
        if ((part.isEmpty() && in.error() != QFileDevice::NoError) || out.write(part) != part.size()) {
            why = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
            return false;
        }
    }
    // Only Qt's buffer is flushed here; install() syncs the file to disk.
    return out.flush();
}

}  // namespace

AccountSetRestore::AccountSetRestore(const QString& accountSetFile, const QString& safetyFolder)
    : target_(accountSetFile), safetyFolder_(safetyFolder) {}

AccountSetRestore::~AccountSetRestore() = default;

AccountSetRestore::Result AccountSetRestore::fail(Result result, const QString& why) {
    error_ = why;
    return result;
}

bool AccountSetRestore::isAccountSetDatabase(const QString& file, QString* why) {
    // The scratch directory and the copy in it are deleted when scratch goes out of scope.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        if (why) *why = QStringLiteral("无法建立临时目录。");
        return false;
    }
    const QString copy = scratch.filePath(QStringLiteral("check.fdb"));
    QString copyError;
    if (!AccountSetBackup::copyToNewFile(file, copy, &copyError)) {
        if (why) *why = copyError;
        return false;
    }
    return checkScratchCopy(copy, why);
}

bool AccountSetRestore::checkScratchCopy(const QString& file, QString* why) {
    auto no = [&](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    try {
        // Every page, record and index is read first: a file whose indexes are damaged still answers
        // simple counts, yet loses rows as soon as it is searched.
        fb::validateDatabase(file);
    } catch (const fb::Error& e) {
        return no(QStringLiteral("数据库校验发现错误：") + oneLine(e.message()));
    }
    try {
        fb::ConnectParams params;
        params.database = file;
        fb::Connection con(params);
        // A failed connection and a missingParts() that cannot read the system tables both throw
        // fb::Error and land in the catch below.
        const QStringList missing = AccountSetShape::missingParts(con);
        con.close();
        if (!missing.isEmpty()) {
            // With 7 missing parts, the first five are named with "、" between them, followed by "
            // 等 7 项".
            QString named = missing.mid(0, kPartsNamed).join(QStringLiteral("、"));
            if (missing.size() > kPartsNamed) named += QStringLiteral(" 等 %1 项").arg(missing.size());
            return no(QStringLiteral("不是本软件的账套，缺少 ") + named + QStringLiteral("。"));
        }
    } catch (const fb::Error& e) {
        return no(QStringLiteral("不是本软件的账套：") + oneLine(e.message()));
    }
    return true;
}

AccountSetRestore::Result AccountSetRestore::stage(const QString& chosenFile) {
    // Any earlier staged file is dropped, which deletes it, before a new one is made.
    staged_.reset();
    if (!QFileInfo(chosenFile).isFile()) return fail(Result::SourceMissing, chosenFile);
    const QFileInfo target(target_);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(Result::WriteFailed, QStringLiteral("cannot create ") + target.absolutePath());
    // Beside the account set, so that installing it is a rename within one folder.
    staged_ = std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(
        QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX.restore")));
    // open() creates the file under a unique name in place of XXXXXX; it is closed at once because
    // the decompressor and copyInto() write to it by name.
    if (!staged_->open()) return fail(Result::WriteFailed, staged_->errorString());
    staged_->close();

    if (chosenFile.endsWith(QLatin1String(".fbz"), Qt::CaseInsensitive)) {
        if (!DecompressFile(chosenFile, staged_->fileName()))
            return fail(Result::Invalid, QStringLiteral("备份文件不完整或已损坏。"));
    } else {
        QString why;
        if (!copyInto(chosenFile, staged_->fileName(), why)) return fail(Result::WriteFailed, why);
    }
    QString why;
    // The check works on a copy of the staged file, so the file that is later renamed stays
    // exactly as staged.
    if (!isAccountSetDatabase(staged_->fileName(), &why)) return fail(Result::Invalid, why);
    error_.clear();
    return Result::Ok;
}

AccountSetRestore::Result AccountSetRestore::install(const QDateTime& moment) {
    safetyCopy_.clear();
    if (!staged_) return fail(Result::WriteFailed, QStringLiteral("nothing staged"));
    const QString staged = staged_->fileName();
    // The staged data must be on disk before the rename makes it the account set.
    if (!syncFile(staged)) return fail(Result::WriteFailed, QStringLiteral("cannot flush ") + staged);

    if (QFileInfo::exists(target_)) {
        if (!QDir().mkpath(safetyFolder_))
            return fail(Result::WriteFailed, QStringLiteral("cannot create ") + safetyFolder_);
        // For a target "Books.FDB" the stem is "Books_恢复前_" plus the moment's time stamp;
        // freeName() adds "_2", "_3", ... if that name is taken.
        const QString stem = QFileInfo(target_).completeBaseName() + QStringLiteral("_恢复前_") +
                             moment.toString(QStringLiteral("yyyyMMdd_hhmmss"));
        const QString safety = AccountSetBackup::freeName(safetyFolder_, stem, QStringLiteral(".FDB"));
        QString why;
        if (!AccountSetBackup::copyToNewFile(target_, safety, &why)) return fail(Result::WriteFailed, why);
        // The staged file takes over the current file's permissions so the installed file keeps
        // them; the result is not checked.
        QFile::setPermissions(staged, QFile::permissions(target_));
        safetyCopy_ = safety;
    }
    // rename(2) replaces the account-set file in one step: it is either the old or the new file.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target_).constData()) != 0) {
        // The rename failed, so the current file is untouched and its safety copy is removed;
        // safetyCopy() stays empty.
        if (!safetyCopy_.isEmpty()) QFile::remove(safetyCopy_);
        safetyCopy_.clear();
        return fail(Result::WriteFailed, QStringLiteral("cannot replace ") + target_);
    }
    // The staged file has become the account set, so auto-remove is turned off before staged_ is
    // reset; a further install() then fails with "nothing staged".
    staged_->setAutoRemove(false);
    staged_.reset();
    error_.clear();
    return Result::Ok;
}
