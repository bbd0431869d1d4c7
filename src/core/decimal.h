#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>

// A fixed-point number with four decimals, stored as an int64 count of ten-thousandths.
// This is the type of every quantity, price and amount (NUMERIC(18,4) in the database).
class Decimal {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(int64_t tenThousandths) { return Decimal(tenThousandths); }
    constexpr int64_t raw() const { return raw_; }

    friend constexpr bool operator==(Decimal a, Decimal b) { return a.raw_ == b.raw_; }
    friend constexpr bool operator!=(Decimal a, Decimal b) { return a.raw_ != b.raw_; }
    friend constexpr bool operator<(Decimal a, Decimal b) { return a.raw_ < b.raw_; }
    friend constexpr bool operator>(Decimal a, Decimal b) { return a.raw_ > b.raw_; }
    friend constexpr bool operator<=(Decimal a, Decimal b) { return a.raw_ <= b.raw_; }
    friend constexpr bool operator>=(Decimal a, Decimal b) { return a.raw_ >= b.raw_; }

private:
    constexpr explicit Decimal(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

Q_DECLARE_METATYPE(Decimal)
