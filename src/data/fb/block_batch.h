#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <optional>

#include "data/fb/immediate.h"

namespace fb {

class Transaction;

// One statement run for many rows of values in one call to the server a group of rows (where the
// statement run row by row costs a call a row). Each group goes as one EXECUTE BLOCK whose single
// parameter holds the group's values packed (never as SQL text): the block unpacks them row by row
// into typed variables and runs the statement with them, in row order, summing ROW_COUNT. The
// block's text is the same for every group, so the engine compiles a small block, not one
// statement a row.
//
// A group holds at most kMaxPackedBytes of packed values (the parameter is one VARCHAR of bytes,
// well below the message limit). The block runs within the transaction like any other statement:
// a failure undoes the whole group and throws fb::Error.
class BlockBatch {
public:
    static constexpr int kMaxPackedBytes = 32000;
    static constexpr int kMaxPackedTextBytes = 4000;

    // rowSql names its values (":P1"); kinds gives the type of each name (also for NULL values).
    BlockBatch(const QString& rowSql, const QHash<QString, ValueKind>& kinds);

    // One block: rows [first, first + count) of the rows it was made from.
    struct Group {
        int first = 0;
        int count = 0;
        QByteArray packed;
    };
    // The groups for all rows (keys of a row: the names, any letter case), in row order.
    QVector<Group> groups(const QVector<QVariantMap>& rows) const;
    // Runs one group; returns the rows it affected.
    qint64 runGroup(Transaction& tx, const Group& group) const;
    // Runs every group; returns the rows affected, summed.
    qint64 run(Transaction& tx, const QVector<QVariantMap>& rows) const;

    const QString& blockSql() const { return sql_; }

    // ---- the packing, shared with other blocks ----
    // A value as the block reads it: five digits of byte length ("-0001" for NULL), then the bytes
    // (texts in UTF-8, numbers as decimal text).
    static QByteArray pack(ValueKind kind, const QVariant& value);
    // PSQL declarations of the reading variables (P, L) and of one variable of a kind.
    static QString readerDeclarations();
    static QString variableDeclaration(const QString& variable, ValueKind kind);
    // PSQL that reads the next packed value of parameter `packed` into the variable.
    static QString readInto(const QString& packed, const QString& variable, ValueKind kind);
    // PSQL: the packed form of a column or variable (NULL as "-0001"); numbers as decimal text,
    // texts of up to kMaxPackedTextBytes (a VARCHAR(1000) in UNICODE_FSS takes at most 3000).
    static QString packedExpression(const QString& expression, ValueKind kind);
    // Reads the next packed value from `pos` (advanced past it); nullopt for NULL. Throws fb::Error
    // for a malformed pack.
    static std::optional<QByteArray> unpack(const QByteArray& packed, int& pos);

private:
    QString sql_;
    QStringList names_;  // distinct, upper case, in the order the block reads them
    QHash<QString, ValueKind> kinds_;
};

}  // namespace fb
