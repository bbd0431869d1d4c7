/*
 * Sets up this process's own work folder named with its process id, after first removing
 * same-prefixed folders whose process id no longer runs; the destructor removes the folder with
 * everything in it.
 */
#include "work_folder.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>

namespace {

const QString kPrefix = QStringLiteral("ximo-companion-");

// Signal 0 only tests the process; EPERM means it exists but belongs to another user, so it counts
// as alive.
bool processExists(qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

}  // namespace

WorkFolder::WorkFolder(const QString& parent) {
    const QDir dir(parent);
    // At most nine digits, so toLongLong never overflows.
    static const QRegularExpression instance(QStringLiteral("^ximo-companion-(\\d{1,9})$"));
    for (const QString& name :
         dir.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto m = instance.match(name);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || processExists(pid)) continue;
        // Only folders actually removed are reported.
        if (QDir(dir.filePath(name)).removeRecursively()) removed_ << dir.filePath(name);
    }
    const QString own = dir.filePath(kPrefix + QString::number(QCoreApplication::applicationPid()));
    QDir(own).removeRecursively();  // a folder of an earlier process that had the same id
    if (!dir.mkdir(kPrefix + QString::number(QCoreApplication::applicationPid()))) {
        error_ = QStringLiteral("无法建立临时目录：%1").arg(own);
        return;
    }
    // Owner-only access to the temporary files.
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    path_ = own;
}

WorkFolder::~WorkFolder() {
    if (!path_.isEmpty()) QDir(path_).removeRecursively();
}
