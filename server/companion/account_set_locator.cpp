#include "account_set_locator.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include "data/companion_protocol.h"

namespace {

// The registry and the template of new account sets live in the data folder but are no account sets;
// the registry holds every account set's password. Names are compared without regard to case.
const char* const kNotAccountSets[] = {"MUTILDB", "XMSALE"};

bool isReservedName(const QString& baseName) {
    for (const char* reserved : kNotAccountSets)
        if (baseName.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool statFile(const QString& path, struct stat& st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

AccountSetLocator::AccountSetLocator(const QString& dataDir) : dataDir_(dataDir) {}

AccountSetLocator::Outcome AccountSetLocator::locate(const QString& name, QString& databasePath) const {
    if (!companion_protocol::isPlainAccountSetName(name)) return Outcome::InvalidName;
    if (isReservedName(name)) return Outcome::NotAnAccountSet;

    const QFileInfo file(QDir(dataDir_).filePath(name + QStringLiteral(".FDB")));
    if (!file.isFile()) return Outcome::NotFound;
    // A link may point anywhere: what counts is the file it resolves to, which must be a regular file
    // directly in the data folder and neither the registry nor the template, also under another name.
    const QString canonical = file.canonicalFilePath();
    const QFileInfo resolved(canonical);
    if (canonical.isEmpty() || resolved.absolutePath() != dataDir_ || !resolved.isFile())
        return Outcome::NotFound;
    if (isReservedName(resolved.completeBaseName()) || isReservedFile(canonical))
        return Outcome::NotAnAccountSet;
    databasePath = canonical;
    return Outcome::Found;
}

// True for the registry or the template reached through another name: a hard link shares their inode,
// and a file with more than one name could be either of them (or a file outside the folder).
bool AccountSetLocator::isReservedFile(const QString& path) const {
    struct stat target {};
    if (!statFile(path, target) || !S_ISREG(target.st_mode) || target.st_nlink > 1) return true;
    const QDir dir(dataDir_);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isReservedName(QFileInfo(entry).completeBaseName())) continue;
        struct stat reserved {};
        if (statFile(dir.filePath(entry), reserved) && reserved.st_dev == target.st_dev &&
            reserved.st_ino == target.st_ino)
            return true;
    }
    return false;
}

QString AccountSetLocator::refusal(Outcome outcome, const QString& name) {
    switch (outcome) {
        case Outcome::InvalidName:
            return QStringLiteral("账套名称无效。");
        case Outcome::NotAnAccountSet:
            return QStringLiteral("%1 不是账套，不能备份。").arg(name);
        case Outcome::NotFound:
            return QStringLiteral("服务器上没有该账套：%1").arg(name);
        case Outcome::Found:
            break;
    }
    return QString();
}
