#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Everything the companion service is told by its ini file and its command line (the command line wins).
struct CompanionConfig {
    QString dataDir;    // the folder whose account sets are served, absolute and canonical
    QString backupDir;  // where "bak" writes its backup files
    QString workDir;    // where consistent copies are made while a request runs
    QHostAddress listenAddress{QHostAddress::LocalHost};
    quint16 port = 9290;  // 0: any free port (the chosen one is printed)
    // A client must start a request within idleTimeoutMs (and take each answer within it); a request
    // must be complete within requestTimeoutMs of its first byte, however slowly it trickles in.
    int idleTimeoutMs = 30000;
    int requestTimeoutMs = 10000;
    // Open connections in total and per client address; a connection past either is closed at once.
    int maxConnections = 128;
    int maxConnectionsPerClient = 8;
    // Clients allowed to connect; empty: whoever reaches the listen address.
    QList<QPair<QHostAddress, int>> allowedClients;

    // The Firebird server that holds the data folder's files, reached through its service manager.
    // Without a server and a password file, "bak" and "DBK" are refused.
    QString firebirdServer;  // "host/port", e.g. "127.0.0.1/9291"
    QString firebirdUser = QStringLiteral("SYSDBA");
    QString firebirdPasswordFile;
    QString gbakProgram = QStringLiteral("gbak");
    // Validates every image through the engine's service manager before it is served.
    QString fbsvcmgrProgram = QStringLiteral("fbsvcmgr");
    int backupTimeoutMs = 60 * 60 * 1000;

    // Instead of serving: the administration of the account sets on this host (account_set_admin.h).
    enum class Command { Serve, Init, List, NewAccountSet, RemoveAccountSet };
    Command command = Command::Serve;
    QString accountSetName;  // --new-account-set, --remove-account-set
    QString accountSetNote;  // --note
    bool assumeYes = false;  // --yes: no question before removing

    bool backupConfigured() const { return !firebirdServer.isEmpty() && !firebirdPasswordFile.isEmpty(); }
    bool allows(const QHostAddress& peer) const;
};

// An IPv4 client reaching a dual-stack socket shows as ::ffff:a.b.c.d; this gives a.b.c.d.
QHostAddress plainClientAddress(const QHostAddress& address);

// Reads the configuration from the program's arguments (arguments[0] is the program) and the ini file
// they name (--config), or "ximo-companion.ini" beside the program when present.
class CompanionConfigLoader {
public:
    enum class Outcome { Run, ShowHelp, Failed };

    Outcome load(const QStringList& arguments);
    const CompanionConfig& config() const { return config_; }
    const QString& message() const { return message_; }  // the help text or the reason for failing

private:
    bool fail(const QString& text);
    Outcome failed(const QString& text);
    bool finish();

    CompanionConfig config_;
    QString message_;
};
