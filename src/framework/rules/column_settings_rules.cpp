/*
 * Widget-free helpers for the column-settings pages. pageFlag maps a page name to the flag under
 * which its titles are stored, and baseTableOf finds the table named in a grid's SQL. lineGridRows
 * and applyLineGridRows convert a line grid's headers and widths to the check rows the page shows
 * and back again; a width of kHiddenWidth marks a hidden column.
 */
#include "framework/rules/column_settings_rules.h"

#include <QRegularExpression>

namespace column_settings {

QString pageFlag(const QString& pageName) {
    const QString name = pageName.trimmed().toLower();
    if (name == QLatin1String("frmsxch")) return QStringLiteral("SXCH");
    if (name == QLatin1String("frmckjh")) return QStringLiteral("CKJH");
    return QString();
}

QString baseTableOf(const QString& sql) {
    // Text in quotes never holds the FROM that counts.
    QString plain = sql;
    // Each single-quoted literal becomes '' before the search, so "SELECT 'x FROM y' AS a FROM T"
    // finds T.
    plain.replace(QRegularExpression(QStringLiteral("'[^']*'")), QStringLiteral("''"));
    // The capture is "(" for a derived table, a double-quoted name, or a plain identifier; only
    // the first match counts, so for a join the first table is returned.
    static const QRegularExpression from(QStringLiteral(R"(\bFROM\s+(\(|"[^"]+"|[A-Za-z_][A-Za-z0-9_$]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(plain);
    if (!match.hasMatch()) return QString();
    QString table = match.captured(1);
    if (table == QLatin1String("(")) return QString();  // a derived table has no display names
    if (table.startsWith(QLatin1Char('"'))) return table.mid(1, table.size() - 2);
    // Unquoted names are upper-cased ("from zlspinfo" gives ZLSPINFO), while quoted names keep
    // their case and lose only the quotes.
    return table.toUpper();
}

QList<LineGridRow> lineGridRows(const QStringList& headers, const QList<int>& widths) {
    QList<LineGridRow> rows;
    // Column 0 is never offered, and columns with blank headers are skipped.
    for (int c = 1; c < headers.size(); ++c) {
        const QString title = headers.at(c).trimmed();
        if (title.isEmpty()) continue;
        // A column that has no width entry counts as shown.
        rows.append({title, c >= widths.size() || widths.at(c) != kHiddenWidth});
    }
    return rows;
}

QList<int> applyLineGridRows(const QStringList& headers, QList<int> widths, const QList<LineGridRow>& rows) {
    for (const LineGridRow& row : rows) {
        // Every column whose title matches is changed, so two columns with the same title move
        // together; columns beyond the end of widths are left alone.
        for (int c = 1; c < headers.size() && c < widths.size(); ++c) {
            if (headers.at(c).trimmed() != row.title.trimmed()) continue;
            if (!row.shown) widths[c] = kHiddenWidth;
            else if (widths.at(c) == kHiddenWidth) widths[c] = kShownAgainWidth;
        }
    }
    return widths;
}

}  // namespace column_settings
