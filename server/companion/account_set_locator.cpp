#include "account_set_locator.h"

#include <QDir>
#include <QFileInfo>

#include "data/companion_protocol.h"

AccountSetLocator::AccountSetLocator(const QString& dataDir) : dataDir_(dataDir) {}

AccountSetLocator::Outcome AccountSetLocator::locate(const QString& name, QString& databasePath) const {
    if (!companion_protocol::isPlainAccountSetName(name)) return Outcome::InvalidName;
    // The registry and the template of new account sets live in the same folder but are no account sets;
    // the registry holds every account set's password.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("MUTILDB") || upper == QLatin1String("XMSALE"))
        return Outcome::NotAnAccountSet;

    const QFileInfo file(QDir(dataDir_).filePath(name + QStringLiteral(".FDB")));
    if (!file.isFile()) return Outcome::NotFound;
    // A link may point anywhere: what counts is where the file really is.
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || QFileInfo(canonical).absolutePath() != dataDir_ ||
        !QFileInfo(canonical).isFile())
        return Outcome::NotFound;
    databasePath = canonical;
    return Outcome::Found;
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
