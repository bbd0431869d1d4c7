#include "companion_server.h"

#include <QTcpSocket>

#include "companion_session.h"

CompanionServer::CompanionServer(const CompanionConfig& config, QObject* parent)
    : QObject(parent), config_(config) {
    connect(&server_, &QTcpServer::newConnection, this, &CompanionServer::accept);
}

bool CompanionServer::listen(QString& error) {
    if (server_.listen(config_.listenAddress, config_.port)) return true;
    error = QStringLiteral("无法在 %1:%2 监听：%3")
                .arg(config_.listenAddress.toString())
                .arg(config_.port)
                .arg(server_.errorString());
    return false;
}

void CompanionServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (!config_.allows(socket->peerAddress())) {
            qInfo().noquote() << socket->peerAddress().toString()
                              << QStringLiteral("不在允许的客户端之列，拒绝连接");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new CompanionSession(socket, config_, this);
    }
}
