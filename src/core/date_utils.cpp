/*
 * Converts between the program's yyyy-mm-dd text and Qt dates. ParseDate is the single parser and
 * IsValidDate builds on it; DateText and AuditTimeText write text, and MonthEnd works on an
 * already parsed date.
 */
#include "core/date_utils.h"

#include <QRegularExpression>

QDate ParseDate(const QString& text)
{
    // Static, so the pattern is compiled once; the anchors reject any text around the date.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QDate();
    const int year = match.captured(1).toInt();
    if (year < 1)
        return QDate();
    // An impossible month or day such as "2024-2-30" reaches QDate and gives an invalid date,
    // which IsValidDate reports as false.
    return QDate(year, match.captured(2).toInt(), match.captured(3).toInt());
}

bool IsValidDate(const QString& text)
{
    return ParseDate(text).isValid();
}

QDate MonthEnd(const QDate& date)
{
    if (!date.isValid())
        return QDate();
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString DateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString AuditTimeText(const QDateTime& moment)
{
    if (!moment.isValid())
        return QString();
    // A moment at exactly 00:00:00, such as a date stored without a time, is written as
    // "2024-01-05" alone.
    if (moment.time() == QTime(0, 0))
        return DateText(moment.date());
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
