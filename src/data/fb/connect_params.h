#pragma once

#include <QString>

namespace fb {

// Where and how to attach. The database is either a file path, opened through the embedded
// engine, or "host/port:path" (for example "127.0.0.1/9291:/srv/data/Mutildb.FDB") for a server.
struct ConnectParams {
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;                               // may stay empty for the embedded engine
    QString charset = QStringLiteral("UNICODE_FSS");  // the connection's lc_ctype
    QString role;                                   // optional SQL role

    // "host/port:path" with a host part, as opposed to a local file for the embedded engine.
    bool isRemote() const;
};

}  // namespace fb
