/*
 * Checks and repairs sheet names against the naming rules. IsValidSheetName only answers, while
 * ValidSheetName drops or trims whatever breaks a rule. ContinuationSheetName builds numbered
 * names from a repaired base that still fit the length limit.
 */
#include "core/spreadsheet/sheet_name.h"

namespace {

bool isForbidden(QChar c) {
    switch (c.unicode()) {
    case '[': case ']': case ':': case '*': case '?': case '/': case '\\':
        return true;
    default:
        // Control characters are not shown by any spreadsheet program either.
        return c.unicode() < 0x20;
    }
}

// The first `length` UTF-16 units of text, one less when the cut would split a surrogate pair.
QString cutAt(const QString& text, int length) {
    if (text.size() <= length) return text;
    // A high surrogate as the last kept unit would be half of a pair, so the cut moves one unit
    // earlier.
    if (length > 0 && text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

}  // namespace

bool IsValidSheetName(const QString& name) {
    if (name.trimmed().isEmpty() || name.size() > kMaxSheetNameLength) return false;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\''))) return false;
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0) return false;
    for (const QChar c : name) {
        if (isForbidden(c)) return false;
    }
    return true;
}

QString ValidSheetName(const QString& wanted) {
    QString name;
    name.reserve(wanted.size());
    for (const QChar c : wanted) {
        if (!isForbidden(c)) name.append(c);
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
    name = cutAt(name, kMaxSheetNameLength);
    while (name.endsWith(QLatin1Char('\''))) name.chop(1);
    name = name.trimmed();
    if (name.isEmpty()) return QStringLiteral("Sheet1");
    // "History" in any case gains a "1" ("History1"), which passes IsValidSheetName.
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0) return name + QLatin1Char('1');
    return name;
}

QString ContinuationSheetName(const QString& base, int n) {
    const QString suffix = QLatin1Char('_') + QString::number(n);
    // Room for the suffix is reserved first: a 31-unit base with n = 2 is cut to 29 units plus
    // "_2". The cut can expose an apostrophe, hence the chop that follows.
    QString head = cutAt(ValidSheetName(base), kMaxSheetNameLength - suffix.size());
    while (head.endsWith(QLatin1Char('\''))) head.chop(1);
    return head + suffix;
}
