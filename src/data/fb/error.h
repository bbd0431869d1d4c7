#pragma once

#include <QString>
#include <QVector>
#include <exception>

namespace fb {

// A failure reported by the database (or by the wrapper while converting a value).
// message() is the database's own text, ready to be appended to a Chinese caption such as
// "连接到账套管理文件失败。". The codes come from the status vector of the failing call.
class Error : public std::exception {
public:
    explicit Error(QString message, int sqlCode = 0, QVector<long> gdsCodes = {}, QString sqlState = {});

    // The database's own message text (all lines of the status vector, joined by "\n").
    const QString& message() const { return message_; }
    // The SQL code (negative for errors), 0 when the wrapper raised the error itself.
    int sqlCode() const { return sqlCode_; }
    // The first (primary) gds code of the status vector, 0 when the wrapper raised the error.
    long gdsCode() const { return gdsCodes_.isEmpty() ? 0 : gdsCodes_.first(); }
    // Every gds code of the status vector, primary first.
    const QVector<long>& gdsCodes() const { return gdsCodes_; }
    bool hasGdsCode(long code) const { return gdsCodes_.contains(code); }
    // The five-character SQLSTATE when the engine gave one.
    const QString& sqlState() const { return sqlState_; }

    // True when the connection to the database is gone (network error, server shut down,
    // connection closed): the caller may reconnect and repeat the statement.
    bool isConnectionLost() const;
    // True when another transaction changed or holds the row a statement writes or locks
    // (update conflict, deadlock, lock conflict).
    bool isUpdateConflict() const;
    // True when the engine reports that a lock wait ran out. Firebird 3 reports a row wait that ran
    // out as an update conflict; this code comes from waits on other locks.
    bool isLockTimeout() const;
    // True when a primary or unique key refused a row because its key is already stored
    // (or is given twice in the same statement run).
    bool isUniqueViolation() const;
    // True when the call waited longer than the server-call deadline (or the program is ending) and
    // the connection was cut (call_deadline.h). Such an error is a network error
    // (isConnectionLost) that a caller must not repeat on a new connection at once: the server did
    // not answer, and it would wait as long again.
    bool isServerTimeout() const { return serverTimeout_; }

    // A call cut for waiting too long: the engine's codes after isc_network_error.
    static Error serverTimeout(QString message, QVector<long> gdsCodes = {});

    // The message as UTF-8.
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    int sqlCode_ = 0;
    QVector<long> gdsCodes_;
    QString sqlState_;
    bool serverTimeout_ = false;
    QByteArray what_;
};

}  // namespace fb
