#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace fb {

class Transaction;

// The types the values of a one-call statement are sent as.
enum class ValueKind {
    Text,     // VARCHAR in the connection's character set, as long as the value
    Number,   // NUMERIC(18,4): a Decimal
    Integer,  // INTEGER
    Bytes,    // VARCHAR CHARACTER SET OCTETS: a QByteArray (as output up to kMaxBytes)
};

// The longest VARCHAR the engine knows, in bytes.
inline constexpr int kMaxBytes = 32765;

struct KindedValue {
    ValueKind kind = ValueKind::Text;
    QVariant value;  // invalid: NULL
};

// The kind a value is sent as when the caller does not say: a Decimal a number, an integer that
// fits INTEGER an integer, anything else text, which the engine converts to the parameter's type
// (dates as "yyyy-MM-dd").
ValueKind kindOf(const QVariant& value);

// True when the transaction's connection goes to a server, where every call is a round trip (and
// not to the embedded engine, where a call costs nothing but the work itself).
bool overNetwork(const Transaction& tx);

// Runs a statement with positional "?" markers in one call to the server: the server prepares and
// executes it at once (no separate prepare, so over a network one round trip instead of two) and
// returns at most one row, read as `outputs`. Meant for an EXECUTE BLOCK over a group of rows that
// declares its parameters itself and ends in one SUSPEND when it has outputs. Errors throw
// fb::Error as every other statement does; the statement's work is undone on error, the
// transaction stays as it was before.
// Byte outputs are read up to outputBytes.
QVariantList executeImmediate(Transaction& tx, const QString& sql, const QVector<KindedValue>& params,
                              const QVector<ValueKind>& outputs = {}, int outputBytes = kMaxBytes);

// As executeImmediate for a statement with named parameters (":sCode"), each value sent as its
// kindOf.
QVariantList executeNamedImmediate(Transaction& tx, const QString& namedSql, const QVariantMap& params,
                                   const QVector<ValueKind>& outputs = {}, int outputBytes = kMaxBytes);

}  // namespace fb
