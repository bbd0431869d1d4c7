#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates are shown and typed as "yyyy-mm-dd" everywhere in the program.

// The date of a text in the form yyyy-mm-dd (blanks around allowed; month and day may have one
// digit, as typed by hand: "2024-1-5"); an invalid QDate when the text is no such date.
QDate ParseDate(const QString& text);

// True when the trimmed text is a date in the form yyyy-mm-dd.
bool IsValidDate(const QString& text);

// The last day of the date's month; an invalid date stays invalid.
QDate MonthEnd(const QDate& date);

// A date as "yyyy-mm-dd".
QString DateText(const QDate& date);

// A moment as written into the audit columns INPUTDATE and LASTDATE and the operation log:
// "yyyy-mm-dd hh:mm:ss", with the time part left out when it is exactly midnight.
QString AuditTimeText(const QDateTime& moment);
