/*
 * Keeps one database connection usable across idle closes and lost connections. open() stores the
 * parameters, and ensureOpen() reopens from them before run(), inTransaction() and connection().
 * Every failure passes dropIfCut(), which closes the connection on a server timeout, while a lost
 * connection is reopened and the request repeated at most once. A one-second timer drives tick(),
 * which closes an idle connection and marks it off line; close() forgets the parameters, so
 * nothing reopens until the next open().
 */
#include "data/account_set_connection.h"

#include <QTimer>
#include <climits>

#include "data/connection_kinds.h"
#include "data/fb/error.h"
#include "data/fb/transaction.h"

AccountSetConnection::AccountSetConnection() = default;

AccountSetConnection::~AccountSetConnection() {
    idleTimer_.reset();
    connection_.close();
}

void AccountSetConnection::open(const fb::ConnectParams& params, const QString& failurePrefix) {
    // Parameters are dropped first, so a failed open leaves nothing for ensureOpen() to reopen
    // with.
    params_.reset();
    ConnectionKinds::open(connection_, params, failurePrefix);
    params_ = params;
    offline_ = false;
    idleSeconds_ = 0;
}

void AccountSetConnection::close() {
    params_.reset();
    connection_.close();
    offline_ = false;
}

void AccountSetConnection::ensureOpen() {
    if (connection_.isOpen()) return;
    if (!params_) throw fb::Error(QStringLiteral("尚未连接账套。"));
    connection_.open(*params_);
    offline_ = false;
}

void AccountSetConnection::reconnect() {
    connection_.close();
    ensureOpen();
}

void AccountSetConnection::dropIfCut(const fb::Error& e) {
    // The server did not answer within the deadline: the connection was cut. Trying again at once
    // would wait as long again, so the error goes to the operator, and the next action connects anew.
    if (e.isServerTimeout()) connection_.close();
}

void AccountSetConnection::run(const std::function<void(fb::Connection&)>& request) {
    ensureOpen();
    try {
        request(connection_);
    } catch (const fb::Error& e) {
        dropIfCut(e);
        // Only a lost connection that is not a timeout reaches the single retry; a failure of the
        // retry is passed on after dropIfCut().
        if (!e.isConnectionLost() || e.isServerTimeout()) throw;
        reconnect();
        try {
            request(connection_);
        } catch (const fb::Error& again) {
            dropIfCut(again);
            throw;
        }
    }
}

void AccountSetConnection::inTransaction(const std::function<void(fb::Transaction&)>& work, int lockWaitSeconds) {
    ensureOpen();
    for (int attempt = 0;; ++attempt) {
        std::optional<fb::Transaction> tx;
        try {
            tx.emplace(connection_, fb::Transaction::Access::ReadWrite, lockWaitSeconds);
            work(*tx);
        } catch (const fb::Error& e) {
            // The transaction is destroyed before reconnecting, so it never outlives the
            // connection it was started on.
            tx.reset();
            dropIfCut(e);
            // Nothing of an uncommitted transaction survives a lost connection: run it again.
            if (attempt > 0 || !e.isConnectionLost() || e.isServerTimeout()) throw;
            reconnect();
            continue;
        }
        try {
            tx->commit();
        } catch (const fb::Error& e) {
            tx.reset();
            dropIfCut(e);
            throw;
        }
        return;
    }
}

fb::Connection& AccountSetConnection::connection() {
    ensureOpen();
    return connection_;
}

void AccountSetConnection::tick() {
    // The cap keeps the count from overflowing however long the program stays idle.
    if (idleSeconds_ < INT_MAX) ++idleSeconds_;
    if (idleSeconds_ >= kOfflineAfterSeconds && !offline_ && connection_.isOpen()) {
        connection_.close();
        offline_ = true;
    }
}

void AccountSetConnection::startIdleTimer() {
    if (idleTimer_) return;
    idleTimer_ = std::make_unique<QTimer>();
    idleTimer_->setInterval(1000);
    QObject::connect(idleTimer_.get(), &QTimer::timeout, [this] { tick(); });
    idleTimer_->start();
}
