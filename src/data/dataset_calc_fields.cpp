/*
 * Computes the NOGET and SPMONEY values exactly in fixed point. Each input becomes a 64-bit count
 * of ten-thousandths, the arithmetic runs in the wider scaled::Wide, and a result that does not
 * fit back into 64 bits becomes NULL. The add functions check the source columns once, then
 * register lambdas that DataSet calls for every row it loads or changes.
 */
#include "data/dataset_calc_fields.h"

#include <limits>
#include <stdexcept>

#include "core/decimal.h"
#include "data/dataset.h"
#include "data/scaled_number.h"

namespace calc_fields {

namespace {

// A NUMERIC value as ten-thousandths; false for NULL.
bool rawOf(const QVariant& v, int64_t* raw) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        *raw = v.value<Decimal>().raw();
        return true;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // Whole numbers are scaled up by four decimals; text and doubles take the toString path and
    // are parsed as decimal text. A failed rescale or parse returns false, as NULL does.
    if (ok && v.metaType().id() != QMetaType::QString && v.metaType().id() != QMetaType::Double)
        return scaled::rescale(n, 0, 4, raw);
    return scaled::parse(v.toString(), 4, raw);  // text or floating point, read as decimal text
}

QVariant decimalOrNull(scaled::Wide v) {
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) return QVariant();
    return QVariant::fromValue(Decimal::fromRaw(static_cast<int64_t>(v)));
}

void requireColumns(const DataSet& set, const char* a, const char* b) {
    set.requireColumn(QLatin1String(a));
    set.requireColumn(QLatin1String(b));
}

}  // namespace

QVariant noGet(const QVariant& ysMoney, const QVariant& getedMoney) {
    int64_t ys = 0;
    if (!rawOf(ysMoney, &ys)) return QVariant();
    int64_t geted = 0;
    // A GETEDMONEY that is NULL or cannot be read as a number counts as 0, so only YSMONEY can
    // make the result NULL.
    if (!rawOf(getedMoney, &geted)) geted = 0;
    return decimalOrNull(static_cast<scaled::Wide>(ys) - geted);
}

// Example: 2.5 x 1.0001 is raw 25000 x 10001 = 250025000, that is 2.50025 at eight decimals; the
// tie rounds to the even 2.5002.
QVariant spMoney(const QVariant& spQty, const QVariant& spPrice) {
    int64_t qty = 0;
    int64_t price = 0;
    if (!rawOf(spQty, &qty) || !rawOf(spPrice, &price)) return QVariant();
    // Both have 4 decimals, the product 8: back to 4, ties to even.
    return decimalOrNull(scaled::divHalfEven(static_cast<scaled::Wide>(qty) * price, Decimal::kScale));
}

void addNoGet(DataSet& set) {
    // A missing source column throws std::out_of_range here, at registration, rather than in each
    // row's computation.
    requireColumns(set, "YSMONEY", "GETEDMONEY");
    set.addComputedColumn(QStringLiteral("NOGET"), FieldType::Decimal, [](const DataSet& s, int row) {
        return noGet(s.value(row, QStringLiteral("YSMONEY")), s.value(row, QStringLiteral("GETEDMONEY")));
    });
}

void addSpMoney(DataSet& set) {
    requireColumns(set, "SPQTY", "SPPRICE");
    set.addComputedColumn(QStringLiteral("SPMONEY"), FieldType::Decimal, [](const DataSet& s, int row) {
        return spMoney(s.value(row, QStringLiteral("SPQTY")), s.value(row, QStringLiteral("SPPRICE")));
    });
}

}  // namespace calc_fields
