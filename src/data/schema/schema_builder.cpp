/*
 * Makes Firebird databases from ordered lists of .sql schema files. schemaFiles turns a Kind into
 * file paths. build checks that every file can be read, creates the database, then runs the files
 * in order through runFile. runFile splits each file with SqlScript and batches consecutive
 * structure statements, or consecutive row statements, into one transaction each. buildFile wraps
 * build with a temporary file beside the target and a final rename. Engine errors come out as
 * SchemaError naming the file and the offending statement.
 */
#include "data/schema/schema_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <memory>
#include <system_error>

#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/transaction.h"
#include "data/schema/sql_script.h"

SchemaError::SchemaError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

// Each list gives the order in which build runs its files.
QStringList SchemaBuilder::schemaFiles(Kind kind, const QString& schemaDir) {
    QStringList names;
    switch (kind) {
        case Kind::AccountSet:
            names = {QStringLiteral("01_account_tables.sql"), QStringLiteral("02_account_indexes.sql"),
                     QStringLiteral("03_account_seed.sql"), QStringLiteral("03_performance_indexes.sql"),
                     QStringLiteral("50_report_templates.sql")};
            break;
        case Kind::Registry:
            names = {QStringLiteral("registry.sql")};
            break;
        case Kind::CloudRegistry:
            names = {QStringLiteral("registry_cloud.sql")};
            break;
    }
    // Paths are only joined here, not checked. A missing file is reported later, when build reads
    // it through readScript.
    const QDir dir(schemaDir);
    QStringList paths;
    for (const QString& name : names) paths << dir.filePath(name);
    return paths;
}

namespace {

// The file is decoded as UTF-8. A file that cannot be opened throws SchemaError carrying the path
// and Qt's error text.
QString readScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SchemaError(QStringLiteral("无法读取数据库结构文件 %1：%2").arg(path, file.errorString()));
    }
    return QString::fromUtf8(file.readAll());
}

// simplified() collapses newlines and runs of blanks, so the statement fits on one line of the
// message. Beyond 200 characters the statement is cut and "..." is added.
QString shortened(const QString& statement) {
    const QString oneLine = statement.simplified();
    return oneLine.size() > 200 ? oneLine.left(200) + QStringLiteral("...") : oneLine;
}

void runFile(fb::Connection& connection, const QString& path) {
    const QStringList statements = SqlScript::split(readScript(path));
    // Runs of structure statements share one transaction, and so do runs of row statements; the
    // transaction is committed whenever the kind changes, so that rows can use the tables made
    // before them.
    std::unique_ptr<fb::Transaction> current;
    bool currentIsDdl = false;
    // With no open transaction it does nothing, so a "COMMIT;" right after a kind change, or
    // several in a row, is harmless. A later statement opens a fresh transaction.
    auto commit = [&]() {
        if (current) {
            current->commit();
            current.reset();
        }
    };
    for (const QString& statement : statements) {
        try {
            if (SqlScript::isCommit(statement)) {
                commit();
                continue;
            }
            const bool ddl = SqlScript::isDdl(statement);
            // Example: CREATE TABLE, CREATE INDEX, INSERT, INSERT, ALTER. The two CREATEs share
            // one transaction, committed when the first INSERT arrives; the INSERTs share a
            // second, committed before the ALTER. A commit that fails here is reported against the
            // statement that triggered it.
            if (current && ddl != currentIsDdl) commit();
            if (!current) {
                current = std::make_unique<fb::Transaction>(connection);
                currentIsDdl = ddl;
            }
            current->execute(statement);
        } catch (const fb::Error& e) {
            throw SchemaError(QStringLiteral("%1 中的语句执行失败：%2\n%3")
                                  .arg(QFileInfo(path).fileName(), shortened(statement), e.message()));
        }
    }
    // Commits the last run of the file. A failure here names only the file, since no single
    // statement is at fault.
    try {
        commit();
    } catch (const fb::Error& e) {
        throw SchemaError(QStringLiteral("%1 提交失败：%2").arg(QFileInfo(path).fileName(), e.message()));
    }
}

}  // namespace

void SchemaBuilder::build(const QString& database, const QStringList& sqlFiles, const QString& user,
                          const QString& password) {
    // Read every file first, so that a missing file fails before a database is made.
    for (const QString& path : sqlFiles) readScript(path);

    fb::ConnectParams params;
    params.database = database;
    params.user = user;
    params.password = password;
    // Creation and the connection that fills the database are separate steps; the second opens the
    // database that was just made.
    fb::Connection::createDatabase(params, 16384);

    fb::Connection connection(params);
    for (const QString& path : sqlFiles) runFile(connection, path);
    connection.close();
}

void SchemaBuilder::buildFile(const QString& targetPath, const QStringList& sqlFiles) {
    const QFileInfo target(targetPath);
    // The process id in the name keeps two processes building the same target off each other's
    // temporary file, e.g. "xmSale.FDB.building-4321".
    const QString temp = target.absoluteDir().filePath(
        QStringLiteral("%1.building-%2").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
    // build requires the database not to exist, so any leftover from an earlier run with the same
    // name is removed first.
    QFile::remove(temp);
    try {
        build(temp, sqlFiles);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // rename() replaces the target in one step: readers see the old file or the new one.
    std::error_code ec;
    // The temporary file lies in the target's own folder, so the rename stays within one
    // directory. encodeName gives the local 8-bit form that std::filesystem expects.
    std::filesystem::rename(QFile::encodeName(temp).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), ec);
    // The rename failed: the temporary file is removed, and the target keeps whatever it held
    // before.
    if (ec) {
        QFile::remove(temp);
        throw SchemaError(QStringLiteral("无法生成 %1：%2")
                              .arg(target.absoluteFilePath(), QString::fromLocal8Bit(ec.message().c_str())));
    }
}
