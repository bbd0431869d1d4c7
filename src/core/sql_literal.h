#pragma once

#include <QDate>
#include <QString>

// Values that go into assembled SQL text rather than as parameters become string literals:
// enclosed in single quotes with every inner single quote doubled. Nothing inside a literal
// can end it early, so the value cannot change what the statement does.
QString SqlQuote(const QString& value);

// A date as a quoted "yyyy-mm-dd" literal: '2025-05-06'.
QString SqlDateLiteral(const QDate& date);

// Typed text searched for as a part of a column (LIKE): "%", "_" and the escape character "\"
// are escaped so that they match themselves, and the result is wrapped in "%". The statement
// writes kSqlLikeEscape right after the pattern: col LIKE :p ESCAPE '\'.
QString SqlLikeContains(const QString& text);
// The same escaping without the surrounding "%" (for patterns built by the caller).
QString SqlLikeEscape(const QString& text);
inline const QString kSqlLikeEscape = QStringLiteral(" ESCAPE '\\'");
