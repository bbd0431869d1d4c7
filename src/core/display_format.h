#pragma once

#include <QString>

// Display formats of prices, quantities and amounts: "0." followed by one "0" per decimal
// place, 0 to 4 places ("0." whole numbers, "0.00" two decimals).
namespace DisplayFormat {

constexpr int kMaxDecimals = 4;

// Decimals of a stored format: its length minus the (1-based) position of its ".".
// A format without "." has none; the count is kept within 0..4.
int decimals(const QString& format);

// True for exactly "0." followed by 0 to 4 "0" (surrounding blanks allowed).
bool isValid(const QString& format);

// The format for a number of decimals, kept within 0..4: 3 gives "0.000", 0 gives "0.".
QString fromDecimals(int decimals);

}  // namespace DisplayFormat
