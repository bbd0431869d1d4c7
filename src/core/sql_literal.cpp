/*
 * Builds pieces of SQL text: string and date literals with each inner quote doubled, and LIKE
 * patterns in which backslash, "%" and "_" get a backslash in front of them.
 */
#include "core/sql_literal.h"

QString SqlQuote(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString SqlDateLiteral(const QDate& date)
{
    return SqlQuote(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString SqlLikeEscape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // "50%_a" becomes "50\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString SqlLikeContains(const QString& text)
{
    return QLatin1Char('%') + SqlLikeEscape(text) + QLatin1Char('%');
}
