#pragma once

#include <QString>

// The SQL text before its first "WHERE", upper-cased; a text without "WHERE" comes back
// unchanged (not upper-cased). List pages use it to replace the condition of a query.
QString StripWhere(const QString& sql);

// The part of the text before the first occurrence of the delimiter; empty when the
// delimiter does not occur (so a category box without ")" yields no ID).
QString TextBefore(const QString& text, const QString& delimiter);

// The part of the text after the first occurrence of the delimiter; empty when it does not
// occur. Takes the name out of a "code)name" reference text.
QString TextAfter(const QString& text, const QString& delimiter);
