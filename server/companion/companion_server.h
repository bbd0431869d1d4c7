#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTcpServer>

#include "companion_config.h"

// Listens for workstations and gives every accepted connection its own CompanionSession; all sessions
// run on the one event loop, none waits for another. Connections past the caps of the configuration
// (in total, per client address) are closed at once, before they cost anything.
class CompanionServer : public QObject {
    Q_OBJECT
public:
    explicit CompanionServer(const CompanionConfig& config, QObject* parent = nullptr);

    bool listen(QString& error);
    quint16 port() const { return server_.serverPort(); }

private:
    void accept();
    bool admit(const QString& client);
    void refuse(const QString& client, const QString& why);
    void onAcceptError(QAbstractSocket::SocketError error);

    const CompanionConfig& config_;
    QTcpServer server_;
    int open_ = 0;
    QHash<QString, int> openPerClient_;
    // Refusals are logged at most once a second, so that a flood of connections cannot flood the log.
    QElapsedTimer lastRefusalLog_;
    int refusalsNotLogged_ = 0;
};
