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
