/*
 * Builds, packs and runs the batched statement. The constructor rewrites each named parameter into
 * a block variable V_<name>, declares one variable per distinct name and emits a read for each, in
 * that order. groups() packs every row's values in the same order and cuts the byte stream into
 * groups, and run() sends each group as the block's single parameter and sums the N it returns. On
 * the client, pack and unpack use the same format as readInto and packedExpression in PSQL: a
 * five-digit length, or -0001 for NULL, then the bytes.
 */
#include "data/fb/block_batch.h"

#include "core/decimal.h"
#include "data/fb/fb_api.h"
#include "data/fb/named_sql.h"
#include "data/fb/value_codec.h"

namespace fb {

namespace {

// Five characters hold any length up to 99999 and also fit the NULL marker -0001.
constexpr int kLengthDigits = 5;

QVariant valueOf(const QVariantMap& row, const QString& upperName) {
    // When NamedSql::valueOf yields nothing for the name, the batch stops with an error instead of
    // sending NULL.
    if (auto value = NamedSql::valueOf(row, upperName)) return *value;
    detail::throwOwn(QStringLiteral("参数 :%1 没有赋值。").arg(upperName));
}

// The V_ prefix keeps parameter variables apart from the block's own P, L, D and N.
QString variableOf(const QString& name) { return QStringLiteral("V_") + name; }

}  // namespace

QByteArray BlockBatch::pack(ValueKind kind, const QVariant& value) {
    // Example: the Integer 42 packs as 00002 followed by 42; a NULL of any kind is the marker
    // alone, with no bytes after it.
    if (!value.isValid() || value.isNull()) return QByteArrayLiteral("-0001");
    QByteArray bytes;
    switch (kind) {
        case ValueKind::Number:
            bytes = (value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toString()
                                                                        : value.toString())
                        .toLatin1();
            break;
        case ValueKind::Integer:
            bytes = QByteArray::number(value.toLongLong());
            break;
        case ValueKind::Text:
        case ValueKind::Bytes:
            bytes = detail::textBytesOf(value, QString());
            break;
    }
    if (bytes.size() > kMaxBytes) detail::throwOwn(QStringLiteral("值过长（%1 字节）。").arg(bytes.size()));
    return QByteArray::number(bytes.size()).rightJustified(kLengthDigits, '0') + bytes;
}

QString BlockBatch::readerDeclarations() {
    // P starts at 1 because SUBSTRING counts positions from 1; L holds the length just read.
    return QStringLiteral("DECLARE P INTEGER = 1;\nDECLARE L INTEGER;\n");
}

QString BlockBatch::variableDeclaration(const QString& variable, ValueKind kind) {
    switch (kind) {
        case ValueKind::Number:
            return QStringLiteral("DECLARE %1 NUMERIC(18,4);\n").arg(variable);
        case ValueKind::Integer:
            return QStringLiteral("DECLARE %1 INTEGER;\n").arg(variable);
        case ValueKind::Bytes:
            return QStringLiteral("DECLARE %1 VARCHAR(%2) CHARACTER SET OCTETS;\n")
                .arg(variable)
                .arg(kMaxBytes);
        case ValueKind::Text:
            break;
    }
    // Texts arrive as UTF-8 bytes; UNICODE_FSS takes up to three bytes a character.
    return QStringLiteral("DECLARE %1 VARCHAR(%2) CHARACTER SET UNICODE_FSS;\n")
        .arg(variable)
        .arg(kMaxBytes / 3);
}

QString BlockBatch::readInto(const QString& packed, const QString& variable, ValueKind kind) {
    QString target;
    switch (kind) {
        case ValueKind::Number:
            target = QStringLiteral("NUMERIC(18,4)");
            break;
        case ValueKind::Integer:
            target = QStringLiteral("INTEGER");
            break;
        case ValueKind::Bytes:
            target = QStringLiteral("VARCHAR(%1) CHARACTER SET OCTETS").arg(kMaxBytes);
            break;
        case ValueKind::Text:
            target = QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8").arg(kMaxBytes / 4);
            break;
    }
    // Trace for D = 0000242 with P = 1: L = 2 and P = 6, then the variable gets CAST('42') and P =
    // 8, the start of the next value. A negative L sets NULL and consumes nothing more.
    return QStringLiteral(
               "L = CAST(SUBSTRING(%1 FROM P FOR %2) AS INTEGER); P = P + %2;\n"
               "IF (L < 0) THEN %3 = NULL; ELSE BEGIN %3 = CAST(SUBSTRING(%1 FROM P FOR L) AS %4); P = P + "
               "L; END\n")
        .arg(packed)
        .arg(kLengthDigits)
        .arg(variable, target);
}

QString BlockBatch::packedExpression(const QString& expression, ValueKind kind) {
    const QString bytes = kind == ValueKind::Number || kind == ValueKind::Integer
                              ? QStringLiteral("CAST(%1 AS VARCHAR(30))").arg(expression)
                              : QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS)")
                                    .arg(expression)
                                    .arg(kMaxPackedTextBytes);
    // Server-side mirror of pack: for a NULL value, OCTET_LENGTH and the concatenation are NULL
    // too, so COALESCE substitutes -0001. Numbers are cast to text first.
    return QStringLiteral("COALESCE(LPAD(OCTET_LENGTH(%1), %2, '0') || %1, '-0001')")
        .arg(bytes)
        .arg(kLengthDigits);
}

std::optional<QByteArray> BlockBatch::unpack(const QByteArray& packed, int& pos) {
    // Checks the five length characters, then the body; qMax keeps NULL's -1 from shrinking the
    // bound check, and a length that is not a number throws too.
    if (pos + kLengthDigits > packed.size()) detail::throwOwn(QStringLiteral("批量结果不完整。"));
    bool ok = false;
    const int length = packed.mid(pos, kLengthDigits).toInt(&ok);
    pos += kLengthDigits;
    if (!ok || pos + qMax(0, length) > packed.size()) detail::throwOwn(QStringLiteral("批量结果不完整。"));
    if (length < 0) return std::nullopt;
    const QByteArray value = packed.mid(pos, length);
    pos += length;
    return value;
}

BlockBatch::BlockBatch(const QString& rowSql, const QHash<QString, ValueKind>& kinds) {
    const NamedSql named = NamedSql::parse(rowSql);
    // NamedSql::parse leaves a ? for each parameter occurrence, so more pieces than parameters
    // means the text itself contained a ?, which this rewrite would misplace; that text is
    // refused.
    const QStringList parts = named.text.split(QLatin1Char('?'));
    if (parts.size() != named.positions.size() + 1)
        detail::throwOwn(QStringLiteral("批量语句中的“?”只能用作参数：%1").arg(rowSql));
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it)
        kinds_.insert(it.key().toUpper(), it.value());
    QString statement;
    for (int i = 0; i < named.positions.size(); ++i) {
        const QString name = named.positions[i];
        if (!kinds_.contains(name)) detail::throwOwn(QStringLiteral("参数 :%1 没有类型。").arg(name));
        // A name used twice is declared and read once, and both places use the same variable.
        if (!names_.contains(name)) names_.append(name);
        statement += parts[i] + QLatin1Char(':') + variableOf(name);
    }
    statement += parts.last();

    QString declarations = readerDeclarations();
    QString reads;
    for (const QString& name : names_) {
        declarations += variableDeclaration(variableOf(name), kinds_.value(name));
        reads += readInto(QStringLiteral("D"), variableOf(name), kinds_.value(name));
    }
    // Each loop pass reads one row's values, runs the statement and adds ROW_COUNT; once P passes
    // the end of D, SUSPEND returns the total.
    sql_ = QStringLiteral("EXECUTE BLOCK (D VARCHAR(%1) CHARACTER SET OCTETS = ?)\nRETURNS (N INTEGER)\nAS\n")
               .arg(kMaxBytes) +
           declarations + QStringLiteral("BEGIN\nN = 0;\nWHILE (P <= OCTET_LENGTH(D)) DO\nBEGIN\n") + reads +
           statement + QStringLiteral(";\nN = N + ROW_COUNT;\nEND\nSUSPEND;\nEND");
}

QVector<BlockBatch::Group> BlockBatch::groups(const QVector<QVariantMap>& rows) const {
    QVector<Group> result;
    Group group;
    for (int r = 0; r < rows.size(); ++r) {
        QByteArray row;
        for (const QString& name : names_) row += pack(kinds_.value(name), valueOf(rows[r], name));
        // A row is never split across groups; the count check lets a single row over the limit
        // still form a group on its own.
        if (group.count > 0 && group.packed.size() + row.size() > kMaxPackedBytes) {
            result.append(group);
            // The next group starts at row r, so first and count map back to the caller's rows.
            group = Group{r, 0, {}};
        }
        group.packed += row;
        ++group.count;
    }
    if (group.count > 0) result.append(group);
    return result;
}

qint64 BlockBatch::runGroup(Transaction& tx, const Group& group) const {
    return executeImmediate(tx, sql_, {KindedValue{ValueKind::Bytes, group.packed}}, {ValueKind::Integer})
        .value(0)
        .toLongLong();
}

qint64 BlockBatch::run(Transaction& tx, const QVector<QVariantMap>& rows) const {
    qint64 affected = 0;
    // groups() packs every row before the first group runs, so a missing or too long value throws
    // before anything reaches the server.
    for (const Group& g : groups(rows)) affected += runGroup(tx, g);
    return affected;
}

}  // namespace fb
