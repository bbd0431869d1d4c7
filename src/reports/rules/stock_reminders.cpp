/*
 * Counts, over the rows of a loaded stock data set, how many have a negative quantity, a quantity
 * above a set upper limit, or one below a set lower limit. A row with no quantity value joins no
 * count but still counts in rows.
 */
#include "reports/rules/stock_reminders.h"

#include "core/decimal.h"
#include "data/dataset.h"

namespace {

// NULL and missing values compare as nothing: a NULL quantity is in none of the counts.
bool decimalOf(const DataSet& set, int row, const char* field, Decimal* out) {
    const QVariant v = set.value(row, QLatin1String(field));
    if (!v.isValid()) return false;
    *out = v.value<Decimal>();
    return true;
}

}  // namespace

StockReminderCounts StockReminderCounts::Count(const DataSet& stock) {
    StockReminderCounts counts;
    counts.rows = stock.rowCount();
    for (int row = 0; row < stock.rowCount(); ++row) {
        Decimal qty;
        if (!decimalOf(stock, row, "SPQTY", &qty)) continue;
        Decimal limit;
        if (qty.isNegative()) ++counts.belowZero;
        // The headings do not exclude one another: with SPLOW 10 and SPHI 5, a quantity of 7
        // counts both above high and below low.
        if (decimalOf(stock, row, "SPHI", &limit) && !limit.isZero() && qty > limit) ++counts.aboveHigh;
        if (decimalOf(stock, row, "SPLOW", &limit) && !limit.isZero() && qty < limit) ++counts.belowLow;
    }
    return counts;
}
