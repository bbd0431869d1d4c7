#pragma once

// Fresh databases for tests, copied from the ones the build puts into the program folder
// (XM_PROGRAM_DIR/data). Copying a file is much faster than running the schema again.
//
//   TempAccountSet db;                 // data/<name>.FDB in a new temporary folder
//   ASSERT_TRUE(db.isValid()) << db.error();
//   fb::Connection con(db.params());
//
// The temporary folder and everything in it go away with the object; close connections first.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "data/fb/connect_params.h"

namespace template_copy {

inline QString programDataDir() { return QStringLiteral(XM_PROGRAM_DIR "/data"); }
inline QString templatePath() { return programDataDir() + QStringLiteral("/xmSale.FDB"); }
inline QString registryPath() { return programDataDir() + QStringLiteral("/MUTILDB.FDB"); }
// The schema files in the sources, for tests that build a database with SchemaBuilder.
inline QString schemaDir() { return QStringLiteral(XM_SOURCE_DIR "/src/data/schema"); }

// Copies `source` to `target`, which must not exist. Answers an error text, empty on success.
inline QString copyDatabase(const QString& source, const QString& target) {
    if (!QFile::exists(source)) {
        return QStringLiteral("%1 is missing: build the target xm_databases first").arg(source);
    }
    if (!QFile::copy(source, target)) return QStringLiteral("cannot copy %1 to %2").arg(source, target);
    // The copy must be writable whatever the template's mode.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return QString();
}

}  // namespace template_copy

// A temporary folder laid out like the program's data folder, holding a copy of the template
// account set as <name>.FDB and, on request, a copy of the registry as MUTILDB.FDB.
class TempAccountSet {
public:
    explicit TempAccountSet(const QString& name = QStringLiteral("test"), bool withRegistry = false) {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("cannot create a temporary folder");
            return;
        }
        QDir().mkpath(dataDir());
        path_ = dataDir() + QLatin1Char('/') + name + QStringLiteral(".FDB");
        error_ = template_copy::copyDatabase(template_copy::templatePath(), path_);
        if (error_.isEmpty() && withRegistry) {
            error_ = template_copy::copyDatabase(template_copy::registryPath(), registryPath());
        }
    }

    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // The folder that plays AppPath (holds data/).
    QString appPath() const { return dir_.path(); }
    QString dataDir() const { return dir_.path() + QStringLiteral("/data"); }
    // The account-set file.
    const QString& path() const { return path_; }
    QString registryPath() const { return dataDir() + QStringLiteral("/MUTILDB.FDB"); }

    // Embedded connection parameters for the account set / the registry.
    fb::ConnectParams params() const { return paramsFor(path_); }
    fb::ConnectParams registryParams() const { return paramsFor(registryPath()); }

private:
    static fb::ConnectParams paramsFor(const QString& file) {
        fb::ConnectParams p;
        p.database = file;
        return p;
    }

    QTemporaryDir dir_;
    QString path_;
    QString error_;
};
