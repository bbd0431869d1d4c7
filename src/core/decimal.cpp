/*
 * Implements the fixed-point Decimal. Every operation works in 128-bit integers on the raw
 * ten-thousandths and rounds with divideRounded wherever digits are dropped. Each result goes back
 * through fromWide, which refuses anything outside int64. The try* functions answer nullopt on
 * such results; the operators and fromInt turn that nullopt into DecimalOverflow through orThrow,
 * and division checks for zero before that. Text is parsed digit by digit, and formatting rounds
 * to the wanted decimals, then splits the digits at the point.
 */
#include "core/decimal.h"

#include "core/display_format.h"

#include <QDebug>
#include <mutex>
#include <ostream>

namespace {

// 128 bits hold any product of two int64 raws, so no intermediate step can wrap before the range
// check.
__extension__ typedef __int128 Int128;

// Index n holds 10^n for n from 0 to kDecimals; format and rounded index it only with decimals
// already bounded to 0..4.
constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000};

bool fitsInt64(Int128 value)
{
    return value >= static_cast<Int128>(INT64_MIN) && value <= static_cast<Int128>(INT64_MAX);
}

// numerator / divisor (divisor > 0) rounded to a whole number.
Int128 divideRounded(Int128 numerator, Int128 divisor, Decimal::Rounding mode)
{
    Int128 quotient = numerator / divisor;  // truncates toward zero
    const Int128 remainder = numerator % divisor;
    if (remainder == 0)
        return quotient;
    // The remainder is compared with half the divisor by doubling it, so no fractional half is
    // needed: for 7/2 the remainder 1, doubled, equals 2, a tie.
    const Int128 twiceRest = (remainder < 0 ? -remainder : remainder) * 2;
    bool awayFromZero = twiceRest > divisor;
    // On a tie, HalfEven moves away from zero only for an odd quotient: 7/2 gives 3 and becomes 4,
    // while 5/2 gives 2 and stays 2. HalfAwayFromZero always moves, so 5/2 gives 3.
    if (twiceRest == divisor)
        awayFromZero = mode == Decimal::Rounding::HalfAwayFromZero || quotient % 2 != 0;
    if (awayFromZero)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

std::optional<Decimal> fromWide(Int128 raw)
{
    if (!fitsInt64(raw))
        return std::nullopt;
    return Decimal::fromRaw(static_cast<int64_t>(raw));
}

Decimal orThrow(std::optional<Decimal> value)
{
    if (!value)
        throw DecimalOverflow();
    return *value;
}

// Digits of a non-negative wide value.
QString wideDigits(Int128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString digits;
    while (value > 0) {
        digits.prepend(QLatin1Char(static_cast<char>('0' + static_cast<int>(value % 10))));
        value /= 10;
    }
    return digits;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Initialising this constant runs registerMetaType at program start, without any caller.
const bool kMetaTypeRegistered = (Decimal::registerMetaType(), true);

}  // namespace

DecimalOverflow::DecimalOverflow() : std::overflow_error("数值超出允许范围") {}

DecimalDivisionByZero::DecimalDivisionByZero() : std::domain_error("除数不能为零") {}

Decimal Decimal::fromInt(int64_t value)
{
    return orThrow(tryFromInt(value));
}

std::optional<Decimal> Decimal::tryFromInt(int64_t value)
{
    return fromWide(static_cast<Int128>(value) * kScale);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // At most one leading sign is taken; a second sign fails the digit checks below.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }

    // Anything past this bound is already far beyond the range; stop growing the number.
    const Int128 integerLimit = static_cast<Int128>(INT64_MAX);
    Int128 integerPart = 0;
    bool anyDigit = false;
    for (; i < t.size() && isAsciiDigit(t[i]); ++i) {
        anyDigit = true;
        // Once the integer part passes INT64_MAX, digits are still consumed but no longer added,
        // so the 128-bit value cannot wrap. It is already beyond any raw value after scaling, and
        // fromWide rejects it.
        if (integerPart <= integerLimit)
            integerPart = integerPart * 10 + (t[i].unicode() - '0');
    }

    int64_t fraction = 0;
    int fractionDigits = 0;
    int roundingDigit = 0;  // the fifth decimal
    bool restNonZero = false;  // any non-zero decimal after the fifth
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        for (++i; i < t.size() && isAsciiDigit(t[i]); ++i) {
            anyDigit = true;
            const int digit = t[i].unicode() - '0';
            // The first four decimals build the fraction and the fifth is kept for rounding; later
            // ones only matter as to whether any of them is non-zero.
            if (fractionDigits < kDecimals)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == kDecimals)
                roundingDigit = digit;
            else if (digit != 0)
                restNonZero = true;
            ++fractionDigits;
        }
    }
    // anyDigit lets ".5" and "5." pass but rejects "", "-" and ".". Any character left over, such
    // as the "e" of "1e3" or the "," of "1,000", rejects the whole text.
    if (!anyDigit || i != t.size())
        return std::nullopt;
    // Fewer than four decimals are scaled up: "3.5" gives fraction 5, times 1000, which is 5000.
    if (fractionDigits < kDecimals)
        fraction *= kPowersOfTen[kDecimals - fractionDigits];

    Int128 magnitude = integerPart * kScale + fraction;
    const bool tie = roundingDigit == 5 && !restNonZero;
    // Half-even rounding on the dropped digits. "0.00005" has a fifth digit of 5 and nothing after
    // it, so magnitude 0 is even and stays 0. "0.00015" rounds 1 up to 2, and "0.000051" rounds up
    // to 1 because a non-zero digit follows the 5.
    if (roundingDigit > 5 || (roundingDigit == 5 && restNonZero) || (tie && magnitude % 2 != 0))
        ++magnitude;
    // The sign is applied to the rounded magnitude, so negative values round like positive ones,
    // and "-0" becomes raw 0.
    return fromWide(negative ? -magnitude : magnitude);
}

QString Decimal::toString() const
{
    return format(kDecimals);
}

QString Decimal::toTrimmedString() const
{
    QString text = format(kDecimals);
    // toString always gives four decimals, so the trailing zeros are decimals: "12.3400" becomes
    // "12.34", and "1000.0000" stops at "1000." because the point halts the loop, then loses the
    // point.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString Decimal::format(int decimals) const
{
    decimals = qBound(0, decimals, kDecimals);
    // unit is the number of raw steps per last kept decimal. For 2 decimals it is 100, so raw
    // 123456 (12.3456) becomes scaled 1235 and prints as "12.35".
    const Int128 unit = kPowersOfTen[kDecimals - decimals];
    const Int128 scaled = divideRounded(raw_, unit, Rounding::HalfAwayFromZero);
    const Int128 magnitude = scaled < 0 ? -scaled : scaled;
    const Int128 divisor = kPowersOfTen[decimals];

    QString text;
    // The sign comes from the rounded value, so -0.00004 shown with two decimals prints "0.00"
    // with no minus.
    if (scaled < 0)
        text += QLatin1Char('-');
    text += wideDigits(magnitude / divisor);
    if (decimals > 0) {
        text += QLatin1Char('.');
        // Padding keeps the leading zeros of the fraction: scaled 1205 with two decimals gives
        // "12.05", not "12.5".
        text += wideDigits(magnitude % divisor).rightJustified(decimals, QLatin1Char('0'));
    }
    return text;
}

QString Decimal::format(const QString& displayFormat) const
{
    return format(DisplayFormat::decimals(displayFormat));
}

Decimal Decimal::rounded(int decimals, Rounding mode) const
{
    decimals = qBound(0, decimals, kDecimals);
    const Int128 unit = kPowersOfTen[kDecimals - decimals];
    // Multiplying back by unit restores four stored decimals; near the ends of the range the
    // rounded value can leave int64, hence orThrow.
    return orThrow(fromWide(divideRounded(raw_, unit, mode) * unit));
}

Decimal Decimal::abs() const
{
    // Negating min() has no int64 counterpart and throws DecimalOverflow.
    return raw_ < 0 ? -*this : *this;
}

std::optional<Decimal> Decimal::tryAdd(Decimal a, Decimal b)
{
    return fromWide(static_cast<Int128>(a.raw_) + b.raw_);
}

std::optional<Decimal> Decimal::trySub(Decimal a, Decimal b)
{
    return fromWide(static_cast<Int128>(a.raw_) - b.raw_);
}

std::optional<Decimal> Decimal::tryMul(Decimal a, Decimal b)
{
    const Int128 product = static_cast<Int128>(a.raw_) * b.raw_;
    // Both raws carry the scale, so the product carries it twice and one kScale is divided out.
    // For 1.5 × 2.0: 15000 × 20000 = 300000000, and / 10000 = 30000, which is 3.0.
    return fromWide(divideRounded(product, kScale, Rounding::HalfEven));
}

std::optional<Decimal> Decimal::tryDiv(Decimal a, Decimal b)
{
    if (b.raw_ == 0)
        return std::nullopt;
    // The dividend is scaled once more so that the quotient keeps four decimals. A negative
    // divisor moves its sign to the numerator because divideRounded needs a positive divisor.
    Int128 numerator = static_cast<Int128>(a.raw_) * kScale;
    Int128 divisor = b.raw_;
    if (divisor < 0) {
        numerator = -numerator;
        divisor = -divisor;
    }
    return fromWide(divideRounded(numerator, divisor, Rounding::HalfEven));
}

Decimal operator+(Decimal a, Decimal b)
{
    return orThrow(Decimal::tryAdd(a, b));
}

Decimal operator-(Decimal a, Decimal b)
{
    return orThrow(Decimal::trySub(a, b));
}

Decimal operator*(Decimal a, Decimal b)
{
    return orThrow(Decimal::tryMul(a, b));
}

Decimal operator/(Decimal a, Decimal b)
{
    // The zero check comes first so that a zero divisor throws DecimalDivisionByZero rather than
    // the DecimalOverflow orThrow would raise for tryDiv's nullopt.
    if (b.isZero())
        throw DecimalDivisionByZero();
    return orThrow(Decimal::tryDiv(a, b));
}

Decimal Decimal::operator-() const
{
    return orThrow(fromWide(-static_cast<Int128>(raw_)));
}

void Decimal::registerMetaType()
{
    static std::once_flag once;
    // call_once makes the registration happen a single time, however many callers reach this
    // point, including from several threads.
    std::call_once(once, [] {
        qRegisterMetaType<Decimal>();
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
    });
}

QDebug operator<<(QDebug debug, Decimal value)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Decimal(" << value.toString() << ')';
    return debug;
}

std::ostream& operator<<(std::ostream& out, Decimal value)
{
    return out << value.toString().toStdString();
}
