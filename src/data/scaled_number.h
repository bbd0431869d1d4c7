#pragma once

#include <QString>
#include <cstdint>

// Exact arithmetic on scaled integers (value = raw / 10^decimals), shared by the database
// wrapper (NUMERIC of any scale) and the DataSet (display formats, computed columns).
namespace scaled {

// 128-bit intermediate for products and rescaling (a GCC extension).
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UnsignedWide;

// 10^n for 0 <= n <= 18.
int64_t pow10(int n);

// Divides by d (> 0), rounding halves to the even neighbour / away from zero.
Wide divHalfEven(Wide value, Wide d);
Wide divHalfAway(Wide value, Wide d);

// Changes the number of decimals of raw; fewer decimals round half to even.
// Returns false when the result does not fit int64.
bool rescale(int64_t raw, int fromDecimals, int toDecimals, int64_t* out);

// Parses "-12.345", "+0.5", ".5", "12." (surrounding blanks allowed) into raw with the given
// decimals; extra decimals round half to even. False for anything else or on overflow.
bool parse(const QString& text, int decimals, int64_t* out);

// Plain text of raw with exactly `decimals` decimals ("-12.3400"); with trimZeros, trailing
// zero decimals (and a bare point) are dropped ("-12.34", "5").
QString toText(int64_t raw, int decimals, bool trimZeros = false);

}  // namespace scaled
