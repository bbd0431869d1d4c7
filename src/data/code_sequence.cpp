#include "data/code_sequence.h"

#include <algorithm>

#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/immediate.h"
#include "data/fb/transaction.h"

namespace {

// Characters with a meaning in a SIMILAR TO pattern, escaped with "\".
QString similarLiteral(const QString& text) {
    static const QString special = QStringLiteral("[]()|^-+*%_?{}\\");
    QString out;
    for (const QChar c : text) {
        if (special.contains(c)) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

std::optional<qint64> decimalNumber(const QString& digits) {
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

CodeTarget CodeTarget::of(CodeKind kind) {
    switch (kind) {
    case CodeKind::IssueBill: return {QStringLiteral("BUSBILL"), QStringLiteral("BILLCODE"), QStringLiteral("CK."), true};
    case CodeKind::ReceiptBill: return {QStringLiteral("BUSBILL"), QStringLiteral("BILLCODE"), QStringLiteral("RK."), true};
    case CodeKind::Goods: return {QStringLiteral("ZLSPINFO"), QStringLiteral("SPCODE"), QStringLiteral("S"), false};
    case CodeKind::TradingUnit: return {QStringLiteral("ZLCUSTOM"), QStringLiteral("CUSCODE"), QStringLiteral("K"), false};
    case CodeKind::Employee: return {QStringLiteral("ZLEMPLOYEE"), QStringLiteral("EMPCODE"), QStringLiteral("E"), false};
    }
    return {};
}

QString CodeSequence::billPrefix(const QString& header, const QDate& day) {
    return header.trimmed() + day.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<qint64> CodeSequence::numberAtFixedPlace(const QString& maxCode, int firstIndex) {
    return decimalNumber(maxCode.trimmed().mid(firstIndex, 5));
}

QString CodeSequence::formatNumber(qint64 number) { return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')); }

QString CodeSequence::textMaxSql(const QString& table, const QString& column) {
    return QStringLiteral("SELECT MAX(%1) AS MAXNO FROM %2 WHERE %1 STARTING WITH :sPrefix").arg(column.trimmed(), table.trimmed());
}

// The largest number among the long codes that are exactly prefix + digits: longest number first
// (leading zeros aside), then the highest text of equal length. The pattern carries the prefix;
// the statement has no STARTING WITH, so the engine reaches the few long codes through the length
// index instead of reading every code of the prefix through the key.
QString CodeSequence::topNumberSql(const QString& table, const QString& column, int numberFrom) {
    const QString c = column.trimmed();
    const QString number = QStringLiteral("TRIM(LEADING '0' FROM SUBSTRING(%1 FROM %2))").arg(c).arg(numberFrom);
    return QStringLiteral("SELECT FIRST 1 %1 AS TOPNO FROM %2 WHERE CHAR_LENGTH(TRIM(%1)) > :iLen "
                          "AND %1 SIMILAR TO :sPattern ESCAPE '\\' ORDER BY CHAR_LENGTH(%3) DESC, %3 DESC")
        .arg(c, table.trimmed(), number);
}

QString CodeSequence::numberPattern(const QString& numberPrefix) { return similarLiteral(numberPrefix) + QStringLiteral("[0-9]+"); }

int CodeSequence::longerThan(const QString& textMax, const QString& numberPrefix) {
    return std::min(static_cast<int>(textMax.trimmed().size()), static_cast<int>(numberPrefix.size()) + 5);
}

CodeSequence::Maxima CodeSequence::readMaxima(fb::Connection& con, const QString& table, const QString& column,
                                              const QString& textPrefix, const QString& numberPrefix) {
    // Both statements in one transaction, each sent and answered in one call: a code is asked for
    // at every new bill or record, over a network too. The outer MAX gives one row (NULL when none).
    constexpr int kCodeBytes = 4000;  // a VARCHAR(1000) in UNICODE_FSS
    const auto highest = [&](fb::Transaction& tx, const QString& sql, const QVariantMap& params) {
        const QString one =
            QStringLiteral("SELECT CAST(MAX(X.CODE) AS VARCHAR(%1) CHARACTER SET OCTETS) FROM (%2) X (CODE)")
                .arg(kCodeBytes)
                .arg(sql);
        const QVariant v = fb::executeNamedImmediate(tx, one, params, {fb::ValueKind::Bytes}, kCodeBytes).value(0);
        return v.isValid() ? QString::fromUtf8(v.toByteArray()).trimmed() : QString();
    };
    Maxima m;
    fb::Transaction tx(con, fb::Transaction::Access::ReadOnly);
    m.textMax = highest(tx, textMaxSql(table, column), {{QStringLiteral("sPrefix"), textPrefix}});
    if (!m.textMax.isEmpty()) {
        const QString top = highest(tx, topNumberSql(table, column, numberPrefix.size() + 1),
                                    {{QStringLiteral("iLen"), longerThan(m.textMax, numberPrefix)},
                                     {QStringLiteral("sPattern"), numberPattern(numberPrefix)}});
        if (!top.isEmpty()) m.numericMax = decimalNumber(top.mid(numberPrefix.size()));
    }
    tx.commit();
    return m;
}

bool CodeSequence::isUniqueViolationOn(const fb::Error& error, const QString& table) {
    if (!error.isUniqueViolation()) return false;
    return error.message().contains(QStringLiteral("on table \"%1\"").arg(table.trimmed()), Qt::CaseInsensitive);
}
