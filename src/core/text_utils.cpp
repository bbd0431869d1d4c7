/*
 * Cuts text at the first occurrence of a marker; when the marker is absent, each function answers
 * a fixed value instead of failing.
 */
#include "core/text_utils.h"

QString StripWhere(const QString& sql)
{
    const QString upper = sql.toUpper();
    const qsizetype where = upper.indexOf(QLatin1String("WHERE"));
    // The search runs on the upper-cased copy, so "select * from t where x=1" gives "SELECT * FROM
    // T ".
    return where < 0 ? sql : upper.left(where);
}

QString TextBefore(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return QString();
    const qsizetype at = text.indexOf(delimiter);
    return at < 0 ? QString() : text.left(at);
}

QString TextAfter(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return QString();
    const qsizetype at = text.indexOf(delimiter);
    return at < 0 ? QString() : text.mid(at + delimiter.size());
}
