#include "app/single_instance_guard.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

const QString SingleInstanceGuard::DefaultName = QStringLiteral("xmIOApp");

namespace {

// The user's private runtime folder; Qt makes one in the temporary folder when the desktop gives
// none. Without any, a folder of the temporary folder named after the user keeps users apart.
QString runtimeDir() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty()) return dir;
    const QString own = QDir::tempPath() + QStringLiteral("/ximo-") + QString::number(::getuid());
    QDir().mkpath(own);
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return own;
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& name, const QString& dir)
    : path_((dir.isEmpty() ? runtimeDir() : dir) + QLatin1Char('/') + name + QStringLiteral(".lock")),
      lock_(std::make_unique<QLockFile>(path_)) {
    // The default stale time stays: a lock whose process is gone is taken over at once, and a
    // lock whose holder still runs is never removed (the holder keeps an OS lock on the file).
}

SingleInstanceGuard::~SingleInstanceGuard() { release(); }

bool SingleInstanceGuard::tryAcquire() {
    heldElsewhere_ = false;
    if (lock_->isLocked()) return true;
    if (lock_->tryLock(0)) return true;
    heldElsewhere_ = lock_->error() == QLockFile::LockFailedError;
    return false;
}

void SingleInstanceGuard::release() {
    if (lock_->isLocked()) lock_->unlock();
}

bool SingleInstanceGuard::isHeld() const { return lock_->isLocked(); }
