#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>

class QDebug;

// Raised when a result does not fit NUMERIC(18,4); values never wrap around.
class DecimalOverflow : public std::overflow_error {
public:
    DecimalOverflow();
};

// Raised by a division whose divisor is zero.
class DecimalDivisionByZero : public std::domain_error {
public:
    DecimalDivisionByZero();
};

// A fixed-point number with four decimals, stored as an int64 count of ten-thousandths.
// This is the type of every quantity, price and amount (NUMERIC(18,4) in the database).
//
// Arithmetic keeps four decimals: + and - are exact; * and / round the exact result to
// four decimals, halves to the even neighbour. A result outside the int64 range throws
// DecimalOverflow, a zero divisor DecimalDivisionByZero; the try* forms answer nullopt instead.
// Display (format) rounds halves away from zero, as the display formats "0.00" do.
class Decimal {
public:
    static constexpr int64_t kScale = 10000;
    static constexpr int kDecimals = 4;

    enum class Rounding { HalfEven, HalfAwayFromZero };

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(int64_t tenThousandths) { return Decimal(tenThousandths); }
    constexpr int64_t raw() const { return raw_; }

    // A whole number; throws DecimalOverflow beyond the range.
    static Decimal fromInt(int64_t value);
    static std::optional<Decimal> tryFromInt(int64_t value);

    static constexpr Decimal max() { return Decimal(INT64_MAX); }
    static constexpr Decimal min() { return Decimal(INT64_MIN); }

    // Parses typed or stored text: optional blanks around, an optional sign, digits with an
    // optional decimal point ("12", "-3.5", ".5", "5.", "+0.0001"). More than four decimals are
    // rounded to four, halves to even. Empty text, anything else (letters, exponents, thousands
    // separators, a lone sign or point) and values beyond the range answer nullopt.
    static std::optional<Decimal> parse(QStringView text);

    // Canonical text with exactly four decimals: "12.3400", "-0.5000", "0.0000".
    QString toString() const;
    // The shortest exact text: "12.34", "1000", "-0.5", "0".
    QString toTrimmedString() const;
    // Text with the given number of decimals (0 to 4), halves rounded away from zero; no
    // decimal point for 0 decimals; a value that rounds to zero carries no minus sign.
    QString format(int decimals) const;
    // Text in a display format "0." .. "0.0000" (decimals counted by DisplayFormat::decimals).
    QString format(const QString& displayFormat) const;

    // The value rounded to the given number of decimals (0 to 4), still with four stored.
    Decimal rounded(int decimals, Rounding mode) const;

    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    Decimal abs() const;

    static std::optional<Decimal> tryAdd(Decimal a, Decimal b);
    static std::optional<Decimal> trySub(Decimal a, Decimal b);
    static std::optional<Decimal> tryMul(Decimal a, Decimal b);
    // nullopt for a zero divisor too.
    static std::optional<Decimal> tryDiv(Decimal a, Decimal b);

    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal operator-() const;
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }
    Decimal& operator/=(Decimal other) { return *this = *this / other; }

    friend constexpr bool operator==(Decimal a, Decimal b) { return a.raw_ == b.raw_; }
    friend constexpr bool operator!=(Decimal a, Decimal b) { return a.raw_ != b.raw_; }
    friend constexpr bool operator<(Decimal a, Decimal b) { return a.raw_ < b.raw_; }
    friend constexpr bool operator>(Decimal a, Decimal b) { return a.raw_ > b.raw_; }
    friend constexpr bool operator<=(Decimal a, Decimal b) { return a.raw_ <= b.raw_; }
    friend constexpr bool operator>=(Decimal a, Decimal b) { return a.raw_ >= b.raw_; }

    // Registers the QString conversion of QVariant (QVariant::toString, canConvert).
    // Runs once on its own at start; calling it again is harmless.
    static void registerMetaType();

private:
    constexpr explicit Decimal(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

inline size_t qHash(Decimal value, size_t seed = 0) noexcept
{
    return qHash(static_cast<qint64>(value.raw()), seed);
}

QDebug operator<<(QDebug debug, Decimal value);
// Canonical text; lets test frameworks and logs print values.
std::ostream& operator<<(std::ostream& out, Decimal value);

Q_DECLARE_METATYPE(Decimal)
