#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A schema file that cannot be read, or a statement of it that the database refused.
class SchemaError : public std::runtime_error {
public:
    explicit SchemaError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Makes Firebird databases from the schema's .sql files: the template account set xmSale.FDB and
// the registry MUTILDB.FDB at build time, and fresh databases for tests.
//
// Each database is created with page size 16384 and default character set UNICODE_FSS, through
// the embedded engine (a local path) or a server ("host/port:path"). Structure statements
// (CREATE, ALTER, ...) are committed before the rows that follow them are written; a run of row
// statements shares one transaction; "COMMIT;" in a file commits at that point.
class SchemaBuilder {
public:
    enum class Kind {
        AccountSet,     // an account set: every business table and its initial rows
        Registry,       // MUTILDB.FDB of the standalone and network installations
        CloudRegistry,  // the registry of a cloud server (owner column UID, table ZlCustom)
    };

    // The schema files of a kind, in the order they run, as paths in schemaDir (the folder
    // src/data/schema of the sources).
    static QStringList schemaFiles(Kind kind, const QString& schemaDir);

    // Creates the database `database` (it must not exist yet) and runs the files in order.
    // user/password are those of the server; the embedded engine needs none. On failure throws
    // SchemaError (naming file and statement) or fb::Error; the half-made database stays.
    static void build(const QString& database, const QStringList& sqlFiles,
                      const QString& user = QStringLiteral("SYSDBA"), const QString& password = QString());

    // Builds a local database file under a temporary name beside `targetPath` and renames it
    // over `targetPath` only when everything succeeded: a failure never leaves a half-made file
    // and keeps an older target as it was. Throws like build().
    static void buildFile(const QString& targetPath, const QStringList& sqlFiles);
};
