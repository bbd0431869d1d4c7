#pragma once

#include <QString>

// Text forms of spreadsheet values as the readers hand them out.

// A number as a person would type it: whole numbers without a point ("1000", "-3"), others
// with up to 15 significant digits and no trailing zeros ("12.3456", "0.1").
QString NumberText(double value);

// A date serial of a workbook (days since its epoch, the fraction being the time of day) as
// "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or "hh:mm:ss". date1904 selects the 1904 epoch.
enum class DateTextKind { Date, DateTime, Time };
QString DateSerialText(double serial, DateTextKind kind, bool date1904 = false);

// The kind of value a number format shows: not a date, or a date, time or date and time.
// Knows the built-in format numbers (including those of Chinese editions) and reads the codes
// of custom formats ("yyyy/m/d", "yyyy\"年\"m\"月\"d\"日\"", "h:mm", "[$-804]yyyy-mm-dd hh:mm").
enum class NumberFormatKind { Number, Date, DateTime, Time };
NumberFormatKind BuiltInNumberFormatKind(int formatId);
NumberFormatKind NumberFormatCodeKind(const QString& formatCode);
