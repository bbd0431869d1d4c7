#pragma once

#include <QString>
#include <functional>

#include "data/companion_protocol.h"

class QIODevice;

// What a request to the companion service gave: ok with the reply text, or the reason it failed.
struct CompanionReply {
    bool ok = false;
    QString text;     // "dir": the data folder; "bak": the service's line for the operator
    QString error;    // the failure in words for the operator
    qint64 size = 0;  // "DBK": the bytes received (equal to the announced size when ok)
    bool cancelled = false;  // the caller stopped the request (error says so)
};

// The client of the companion service on the database server host. Each call opens its own
// connection, works synchronously and never waits without bound: every connect, line and chunk
// wait is limited, and a wait that runs out is an error. Backups may also be stopped by the caller:
// `stop` is asked at least every kStopCheckMs while the request waits (the caller's window stays
// alive in it), and true ends the request at once (the connection is closed, which makes the
// service stop its work).
class CompanionClient {
public:
    static constexpr quint16 kDefaultPort = companion_protocol::kDefaultPort;
    static constexpr int kDefaultTimeoutMs = 15000;
    // The service makes a consistent copy of the account set before it answers "bak" or "DBK".
    static constexpr int kBackupTimeoutMs = 30 * 60 * 1000;

    // How long the service may take to make a backup before a "bak" or "DBK" request gives up.
    static int backupTimeoutMinutes() { return kBackupTimeoutMs / 60000; }
    static constexpr int kStopCheckMs = 100;

    // Called after each chunk with the bytes received so far and the announced total;
    // answering false cancels the download.
    using Progress = std::function<bool(qint64 received, qint64 total)>;
    // Asked while a request waits; true stops it.
    using StopRequested = std::function<bool()>;

    // "dir": the service's data folder, which ends in a path separator.
    static CompanionReply requestDir(const QString& host, quint16 port = kDefaultPort,
                                     int timeoutMs = kDefaultTimeoutMs);

    // "bak" + name: the service backs the account set up on its side; text is its reply line.
    static CompanionReply requestBackup(const QString& host, quint16 port, const QString& dbName,
                                        int timeoutMs = kBackupTimeoutMs, const StopRequested& stop = {});

    // "DBK" + name: writes the account set's backup stream, exactly as announced, to out.
    // A transfer shorter or longer than the announced size is an error. "END" is always sent.
    // timeoutMs bounds each wait of the transfer; the size line may take up to replyTimeoutMs.
    static CompanionReply downloadBackup(const QString& host, quint16 port, const QString& dbName,
                                         QIODevice& out, const Progress& progress = {},
                                         int timeoutMs = kDefaultTimeoutMs,
                                         int replyTimeoutMs = kBackupTimeoutMs, const StopRequested& stop = {});
};
