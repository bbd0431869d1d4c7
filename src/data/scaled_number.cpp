/*
 * Implements exact arithmetic on integers scaled by a power of ten, doing all intermediate work in
 * the 128-bit Wide so that products and shifts cannot overflow before one final int64 range check.
 * parse reads the text into an exact mantissa plus a count of fraction digits, then brings it to
 * the requested decimals the same way rescale does: multiplying for missing decimals, or dividing
 * with half-to-even rounding for extra ones. divHalfEven and divHalfAway are the two rounding
 * divisions. toText goes the other way, printing the digits of raw and inserting the point
 * `decimals` places from the right.
 */
#include "data/scaled_number.h"

#include <limits>

namespace scaled {

int64_t pow10(int n) {
    int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

namespace {

Wide pow10Wide(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

bool fitsInt64(Wide v) {
    return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

}  // namespace

// C++ division truncates toward zero, so q is the neighbour nearer zero and r carries the sign of
// value. q moves one step away from zero when |r| is more than half of d, or exactly half and q is
// odd. Examples with d=10: 25 gives q=2 and twice=10, and q is even, so the result stays 2; 35
// gives 4; -35 gives q=-3, which becomes -4.
Wide divHalfEven(Wide value, Wide d) {
    Wide q = value / d;  // truncates toward zero
    Wide r = value % d;
    if (r == 0) return q;
    Wide twice = (r < 0 ? -r : r) * 2;
    bool awayFromZero = twice > d || (twice == d && (q % 2 != 0));
    if (awayFromZero) q += value < 0 ? -1 : 1;
    return q;
}

// Like divHalfEven, except that an exact half always moves away from zero: 25/10 gives 3 and
// -25/10 gives -3.
Wide divHalfAway(Wide value, Wide d) {
    Wide q = value / d;
    Wide r = value % d;
    if ((r < 0 ? -r : r) * 2 >= d && r != 0) q += value < 0 ? -1 : 1;
    return q;
}

// Example: 12345 going from 3 decimals to 1 calls divHalfEven(12345, 100). That gives q=123 and
// r=45, and 90 < 100, so out=123 (12.3).
bool rescale(int64_t raw, int fromDecimals, int toDecimals, int64_t* out) {
    Wide v = raw;
    if (toDecimals > fromDecimals) {
        int diff = toDecimals - fromDecimals;
        // 10^19 and above do not fit pow10's int64. Any nonzero raw multiplied by such a factor
        // would exceed int64 anyway, so only zero succeeds.
        if (diff > 18) return raw == 0 ? (*out = 0, true) : false;
        v *= pow10(diff);
    } else if (toDecimals < fromDecimals) {
        int diff = fromDecimals - toDecimals;
        // Dividing any int64, or parse's mantissa of at most about 2^120, by 10^38 or more rounds
        // to 0. The cap also keeps pow10Wide within the 128-bit range.
        v = diff > 37 ? 0 : divHalfEven(v, pow10Wide(diff));
    }
    if (!fitsInt64(v)) return false;
    *out = static_cast<int64_t>(v);
    return true;
}

bool parse(const QString& text, int decimals, int64_t* out) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    Wide mantissa = 0;
    int fractionDigits = 0;
    // Zeros after the point are held back, so a long run of trailing zeros ("1.5000…") grows
    // neither the mantissa nor fractionDigits. They are multiplied in only when a nonzero digit
    // follows.
    int pendingZeros = 0;  // zeros after the point not yet taken into the mantissa
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        ++digits;
        const int d = c.unicode() - '0';
        // Trace of "0.0500" with decimals 2: the integer '0' leaves the mantissa at 0. The first
        // fraction '0' is held back, then '5' multiplies twice and adds 5, giving mantissa 5 and
        // fractionDigits 2. The last two zeros stay pending and are dropped, so out=5.
        if (point && d == 0) {
            ++pendingZeros;
            continue;
        }
        for (int z = 0; z <= pendingZeros; ++z) {
            // The check comes before each ×10, so the mantissa never goes past about 2^120 and
            // Wide cannot overflow. Any number this large is far outside int64, so the text is
            // refused.
            if (mantissa > (static_cast<Wide>(1) << 120) / 10) return false;  // far beyond int64
            mantissa *= 10;
        }
        mantissa += d;
        if (point) fractionDigits += pendingZeros + 1;
        pendingZeros = 0;
    }
    // Refuses "", "+", "-" and "." (no digits at all). A second point already failed the digit
    // test above.
    if (digits == 0) return false;
    // The sign is applied before rounding, so halves round the same way for negative and positive
    // numbers.
    if (negative) mantissa = -mantissa;
    Wide v = mantissa;
    // Example: "12." with decimals 2 gives mantissa 12 and fractionDigits 0. It is multiplied
    // twice to 1200, and int64 overflow is checked at each step.
    if (fractionDigits < decimals) {
        for (int k = fractionDigits; k < decimals; ++k) {
            v *= 10;
            if (!fitsInt64(v)) return false;
        }
    } else if (fractionDigits > decimals) {
        const int diff = fractionDigits - decimals;
        v = diff > 37 ? 0 : divHalfEven(v, pow10Wide(diff));
    }
    if (!fitsInt64(v)) return false;
    *out = static_cast<int64_t>(v);
    return true;
}

QString toText(int64_t raw, int decimals, bool trimZeros) {
    const bool negative = raw < 0;
    // Digits of |raw| without overflow for INT64_MIN.
    UnsignedWide magnitude = negative ? static_cast<UnsignedWide>(-static_cast<Wide>(raw))
                                           : static_cast<UnsignedWide>(raw);
    QString digits;
    do {
        digits.prepend(QChar(QLatin1Char('0' + static_cast<int>(magnitude % 10))));
        magnitude /= 10;
    } while (magnitude != 0);
    if (decimals > 0) {
        while (digits.size() <= decimals) digits.prepend(QLatin1Char('0'));
        QString intPart = digits.left(digits.size() - decimals);
        QString fraction = digits.right(decimals);
        // Example: raw -123400 with decimals 4 splits into "12" and "3400". Trimming leaves "34",
        // so the result is "-12.34". A fraction of all zeros disappears together with the point.
        if (trimZeros) {
            while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
        }
        digits = fraction.isEmpty() ? intPart : intPart + QLatin1Char('.') + fraction;
    }
    if (negative && digits != QLatin1String("0")) digits.prepend(QLatin1Char('-'));
    return digits;
}

}  // namespace scaled
