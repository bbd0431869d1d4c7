#include "companion_server.h"

#include <QTcpSocket>
#include <QTimer>

#include "companion_session.h"

namespace {

// After a failed accept (e.g. out of descriptors) the listening socket stays readable; accepting is
// paused this long instead of retrying in a tight loop.
constexpr int kAcceptPauseMs = 200;

}  // namespace

CompanionServer::CompanionServer(const CompanionConfig& config, QObject* parent)
    : QObject(parent), config_(config) {
    connect(&server_, &QTcpServer::newConnection, this, &CompanionServer::accept);
    connect(&server_, &QTcpServer::acceptError, this, &CompanionServer::onAcceptError);
}

bool CompanionServer::listen(QString& error) {
    // Room in the kernel's queue for a burst of connections up to the cap: a connection that finds the
    // queue full is established by the client only after retries, seconds later.
    server_.setListenBacklogSize(qBound(50, config_.maxConnections, 4096));
    if (server_.listen(config_.listenAddress, config_.port)) return true;
    error = QStringLiteral("无法在 %1:%2 监听：%3")
                .arg(config_.listenAddress.toString())
                .arg(config_.port)
                .arg(server_.errorString());
    return false;
}

void CompanionServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const QHostAddress peer = plainClientAddress(socket->peerAddress());
        const QString client = peer.toString();
        if (!config_.allows(peer)) {
            refuse(client, QStringLiteral("不在允许的客户端之列，拒绝连接"));
        } else if (!admit(client)) {
            refuse(client, QStringLiteral("连接数已达上限，拒绝连接"));
        } else {
            auto* session = new CompanionSession(socket, config_, this);
            connect(session, &QObject::destroyed, this, [this, client] {
                --open_;
                if (--openPerClient_[client] <= 0) openPerClient_.remove(client);
            });
            continue;
        }
        socket->abort();
        socket->deleteLater();
    }
}

bool CompanionServer::admit(const QString& client) {
    if (open_ >= config_.maxConnections) return false;
    int& perClient = openPerClient_[client];
    if (perClient >= config_.maxConnectionsPerClient) return false;
    ++perClient;
    ++open_;
    return true;
}

void CompanionServer::refuse(const QString& client, const QString& why) {
    if (lastRefusalLog_.isValid() && lastRefusalLog_.elapsed() < 1000) {
        ++refusalsNotLogged_;
        return;
    }
    QString line = client + QLatin1Char(' ') + why;
    if (refusalsNotLogged_ > 0)
        line += QStringLiteral("（此前一秒内另有 %1 次拒绝）").arg(refusalsNotLogged_);
    qInfo().noquote() << line;
    refusalsNotLogged_ = 0;
    lastRefusalLog_.start();
}

void CompanionServer::onAcceptError(QAbstractSocket::SocketError) {
    qInfo().noquote()
        << QStringLiteral("接受连接失败：%1，暂停 %2 毫秒").arg(server_.errorString()).arg(kAcceptPauseMs);
    server_.pauseAccepting();
    QTimer::singleShot(kAcceptPauseMs, this, [this] { server_.resumeAccepting(); });
}
