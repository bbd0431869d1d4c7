#pragma once

#include <QObject>
#include <QTcpServer>

#include "companion_config.h"

// Listens for workstations and gives every accepted connection its own CompanionSession; all sessions
// run on the one event loop, none waits for another.
class CompanionServer : public QObject {
    Q_OBJECT
public:
    explicit CompanionServer(const CompanionConfig& config, QObject* parent = nullptr);

    bool listen(QString& error);
    quint16 port() const { return server_.serverPort(); }

private:
    void accept();

    const CompanionConfig& config_;
    QTcpServer server_;
};
