#pragma once

#include <QString>
#include <QStringList>

// A script of SQL statements as the schema files are written: statements end with ";" (or the
// terminator set with "SET TERM x ;"), and may carry "--" and "/* */" comments. Semicolons
// inside string literals, quoted identifiers and comments do not end a statement.
class SqlScript {
public:
    // The statements of the script in order, each trimmed and without its terminator and
    // without comments standing before it; "SET TERM" lines are consumed, empty statements
    // dropped. Text after the last terminator counts as a final statement.
    static QStringList split(const QString& script);

    // True for statements that change the structure (CREATE, ALTER, DROP, ...): the engine only
    // lets later statements use their result after a commit.
    static bool isDdl(const QString& statement);
    // True for a bare "COMMIT" (optionally "COMMIT WORK").
    static bool isCommit(const QString& statement);
};
