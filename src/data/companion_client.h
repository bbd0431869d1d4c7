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
};

// The client of the companion service on the database server host. Each call opens its own
// connection, works synchronously and never waits without bound: every connect, line and chunk
// wait is limited, and a wait that runs out is an error.
class CompanionClient {
public:
    static constexpr quint16 kDefaultPort = companion_protocol::kDefaultPort;
    static constexpr int kDefaultTimeoutMs = 15000;
    // The service makes a consistent copy of the account set before it answers "bak" or "DBK".
    static constexpr int kBackupTimeoutMs = 30 * 60 * 1000;

    // Called after each chunk with the bytes received so far and the announced total;
    // answering false cancels the download.
    using Progress = std::function<bool(qint64 received, qint64 total)>;

    // "dir": the service's data folder, which ends in a path separator.
    static CompanionReply requestDir(const QString& host, quint16 port = kDefaultPort,
                                     int timeoutMs = kDefaultTimeoutMs);

    // "bak" + name: the service backs the account set up on its side; text is its reply line.
    static CompanionReply requestBackup(const QString& host, quint16 port, const QString& dbName,
                                        int timeoutMs = kBackupTimeoutMs);

    // "DBK" + name: writes the account set's backup stream, exactly as announced, to out.
    // A transfer shorter or longer than the announced size is an error. "END" is always sent.
    // timeoutMs bounds each wait of the transfer; the size line may take up to replyTimeoutMs.
    static CompanionReply downloadBackup(const QString& host, quint16 port, const QString& dbName,
                                         QIODevice& out, const Progress& progress = {},
                                         int timeoutMs = kDefaultTimeoutMs,
                                         int replyTimeoutMs = kBackupTimeoutMs);
};
