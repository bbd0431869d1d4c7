#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

#include "data/dataset.h"
#include "data/fb/error.h"

namespace fb {

class Connection;
namespace detail {
struct TransactionCore;
}

// A transaction that begins on construction: read committed (record versions), waiting at most
// lockTimeoutSeconds for a row another transaction holds. The destructor rolls back unless
// commit() or rollback() ran, and never throws. Movable, not copyable.
class Transaction {
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit Transaction(Connection& connection, Access access = Access::ReadWrite, int lockTimeoutSeconds = 10);
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits; open cursors of its statements are closed first. Throws fb::Error (the
    // transaction then stays active, and the destructor rolls it back).
    void commit();
    void rollback();
    bool isActive() const;

    // Convenience: one statement in this transaction; returns the affected rows.
    qint64 execute(const QString& sql, const QVariantMap& params = {});
    // Convenience: a query in this transaction, fetched completely (source remembered).
    DataSet query(const QString& sql, const QVariantMap& params = {});

    // For Statement.
    const std::shared_ptr<detail::TransactionCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::TransactionCore> core_;
};

}  // namespace fb
