#pragma once

#include <QString>
#include <QStringList>

// Sheet names as spreadsheet programs accept them: at most 31 characters, none of []:*?/\,
// not starting or ending with an apostrophe, not blank and not the reserved name "History".

constexpr int kMaxSheetNameLength = 31;

// The wanted name made acceptable: forbidden characters dropped, cut to 31 characters (never
// inside a surrogate pair), blank giving "Sheet1".
QString ValidSheetName(const QString& wanted);

// True when name is accepted as it stands.
bool IsValidSheetName(const QString& name);

// Name of the n-th sheet (n >= 2) that continues the sheet `base` once it is full: base + "_" + n,
// base cut so that the whole stays within 31 characters.
QString ContinuationSheetName(const QString& base, int n);
