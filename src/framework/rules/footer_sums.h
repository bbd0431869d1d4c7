#pragma once

#include <QString>
#include <QVariant>

class DataSet;

// Footer sums of a grid: the total of one column over the rows loaded.
namespace footer_sums {

// The sum of column col: a Decimal for decimal columns (exact), qint64 for integer columns,
// double for floating columns; NULLs count as nothing. An invalid QVariant for a column that
// cannot be summed (text, dates) or a total out of range.
QVariant ColumnSum(const DataSet& data, int col);

// The sum as the footer shows it, in the column's display format; empty when there is none.
QString SumText(const DataSet& data, int col);

}  // namespace footer_sums
