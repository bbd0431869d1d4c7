#include "reports/rules/narrow_grouping.h"

namespace report {

namespace {

QString narrowed(const QString& expression) {
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(expression).arg(kNarrowKeyLength);
}

// Trailing blanks do not count: values that compare equal must take the same branch.
QString length(const QString& expression) {
    return QStringLiteral("COALESCE(CHAR_LENGTH(TRIM(TRAILING FROM %1)),0)").arg(expression);
}

QString rankField(int key) { return QStringLiteral("XM_R%1").arg(key); }

const QString kLineKey = QStringLiteral("XM_LK");

}  // namespace

QString NarrowGrouping::groupsSql(const QString& conditions) const {
    // The per-line streams of both branches: the short one narrowed, the long one in full.
    QStringList fits, exceeds;
    for (const GroupingKey& k : keys) {
        if (!k.wide()) continue;
        fits << QStringLiteral("%1 <= %2").arg(length(k.expression)).arg(kNarrowKeyLength);
        exceeds << QStringLiteral("%1 > %2").arg(length(k.expression)).arg(kNarrowKeyLength);
    }
    auto lines = [&](bool narrow) {
        QStringList branches;
        for (const LineSource& s : sources) {
            QStringList list;
            for (const GroupingKey& k : keys)
                list << QStringLiteral("%1 AS %2")
                            .arg(narrow && k.wide() ? narrowed(k.expression) : k.expression, k.field);
            list << QStringLiteral("%1.RDB$DB_KEY AS %2").arg(lineAlias, kLineKey);
            for (int i = 0; i < lineValues.size(); ++i)
                list << QStringLiteral("%1 AS %2").arg(s.values.value(i), lineValues.at(i));
            const QString branch =
                narrow ? fits.join(QStringLiteral(" AND "))
                       : QLatin1Char('(') + exceeds.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            branches << QStringLiteral("SELECT ") + list.join(QStringLiteral(", ")) + s.from + s.where +
                            conditions + QStringLiteral(" AND ") + branch;
        }
        return branches.join(QStringLiteral(" UNION ALL "));
    };

    QStringList keyFields, aggregates;
    for (const GroupingKey& k : keys) keyFields << k.field;
    aggregates << QStringLiteral("MIN(%1) AS %1").arg(kLineKey);
    for (const GroupingValue& v : values) aggregates << QStringLiteral("%1 AS %2").arg(v.aggregate, v.field);
    const QString byKeys = keyFields.join(QStringLiteral(", "));

    QStringList longList;
    for (int i = 0; i < keys.size(); ++i) {
        const GroupingKey& k = keys.at(i);
        if (!k.wide()) {
            longList << QStringLiteral("W.") + k.field;
            continue;
        }
        const QString full = QStringLiteral("W.") + k.field;
        longList << QStringLiteral("%1 AS %2").arg(narrowed(full), k.field)
                 << QStringLiteral(
                        "CASE WHEN %1 <= %2 THEN 0 ELSE DENSE_RANK() OVER (PARTITION BY %3 ORDER BY %4) "
                        "END AS %5")
                        .arg(length(full))
                        .arg(kNarrowKeyLength)
                        .arg(narrowed(full), full, rankField(i));
    }
    longList << QStringLiteral("W.") + kLineKey;
    for (const GroupingValue& v : values) longList << QStringLiteral("W.") + v.field;

    const QString shortGroups = QStringLiteral("SELECT %1, %2 FROM (%3) U GROUP BY %4")
                                    .arg(byKeys, aggregates.join(QStringLiteral(", ")), lines(true), byKeys);
    QStringList shortOut;
    for (int i = 0; i < keys.size(); ++i) {
        shortOut << QStringLiteral("N.") + keys.at(i).field;
        if (keys.at(i).wide()) shortOut << QStringLiteral("0 AS ") + rankField(i);
    }
    shortOut << QStringLiteral("N.") + kLineKey;
    for (const GroupingValue& v : values) shortOut << QStringLiteral("N.") + v.field;
    const QString longGroups = QStringLiteral("SELECT %1 FROM (SELECT %2, %3 FROM (%4) V GROUP BY %5) W")
                                   .arg(longList.join(QStringLiteral(", ")), byKeys,
                                        aggregates.join(QStringLiteral(", ")), lines(false), byKeys);
    return QStringLiteral("SELECT %1 FROM (%2) N UNION ALL %3")
        .arg(shortOut.join(QStringLiteral(", ")), shortGroups, longGroups);
}

QString NarrowGrouping::rowsSql(const QString& conditions) const {
    QStringList list;
    for (const QString& field : columns) {
        const GroupingKey* key = nullptr;
        for (const GroupingKey& k : keys)
            if (k.field == field) key = &k;
        if (!key || !key->wide()) {
            list << QStringLiteral("G.") + field;
            continue;
        }
        // Read back from the group's line; a header field through the line's bill.
        const QString header = key->fetch.startsWith(QLatin1String("h."), Qt::CaseInsensitive)
                                   ? QStringLiteral(" JOIN BUSBILL h ON h.BILLCODE=x.BILLCODE")
                                   : QString();
        list << QStringLiteral("(SELECT %1 FROM BUSBILL_2 x%2 WHERE x.RDB$DB_KEY=G.%3) AS %4")
                    .arg(key->fetch, header, kLineKey, field);
    }
    QStringList by;
    for (const QString& field : order) {
        by << QStringLiteral("G.") + field;
        for (int i = 0; i < keys.size(); ++i)
            if (keys.at(i).field == field && keys.at(i).wide()) by << QStringLiteral("G.") + rankField(i);
    }
    return QStringLiteral("SELECT %1 FROM (%2) G ORDER BY %3")
        .arg(list.join(QStringLiteral(", ")), groupsSql(conditions), by.join(QStringLiteral(", ")));
}

}  // namespace report
