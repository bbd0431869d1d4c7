#pragma once

#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "data/fb/connect_params.h"
#include "data/fb/connection.h"

class QTimer;
namespace fb {
class Transaction;
}

// The connection to the open account set (fdCon) and the rules of its life:
// - every request passes run(): a connection put off line is opened again first, and a request
//   refused because the connection was lost is repeated once on a new connection; a request cut
//   because the server did not answer within the call deadline (fb::Error::isServerTimeout) is not
//   repeated: the connection is closed and the next request opens it again;
// - after kOfflineAfterSeconds without keyboard or mouse input the connection is put off line
//   (closed, holding nothing on the server; results already fetched stay in memory).
class AccountSetConnection {
public:
    // Seconds without input after which the connection is put off line.
    static constexpr int kOfflineAfterSeconds = 90;

    AccountSetConnection();
    ~AccountSetConnection();
    AccountSetConnection(const AccountSetConnection&) = delete;
    AccountSetConnection& operator=(const AccountSetConnection&) = delete;

    // Opens the account set (ConnectionFailure with failurePrefix in front of the reason).
    void open(const fb::ConnectParams& params, const QString& failurePrefix);
    // Closes for good: no request reconnects until the next open().
    void close();

    // Runs request on the open connection with the reconnect-and-repeat-once rule.
    void run(const std::function<void(fb::Connection&)>& request);
    // Runs work in one transaction (waiting lockWaitSeconds for rows others hold) and commits. A
    // connection lost during work is reconnected and work runs once more from the start; a failure
    // of the commit itself is not repeated (whether it committed is unknown).
    void inTransaction(const std::function<void(fb::Transaction&)>& work, int lockWaitSeconds);

    // The connection, opened again first when it is off line.
    fb::Connection& connection();
    bool isOpen() const { return connection_.isOpen(); }

    // ---- idle off line ----
    // One tick of the one-second timer: counts a second without input; at kOfflineAfterSeconds the
    // connection is put off line.
    void tick();
    // Keyboard key-down or mouse move anywhere in the program: the count starts again from 0.
    void noteUserInput() { idleSeconds_ = 0; }
    int idleSeconds() const { return idleSeconds_; }
    bool isOffline() const { return offline_; }
    // Starts a one-second QTimer calling tick (the program does; tests tick by hand).
    void startIdleTimer();

private:
    void ensureOpen();
    void dropIfCut(const fb::Error& e);
    void reconnect();

    fb::Connection connection_;
    std::optional<fb::ConnectParams> params_;  // what the connection opens again after going off line
    bool offline_ = false;
    int idleSeconds_ = 0;
    std::unique_ptr<QTimer> idleTimer_;
};
