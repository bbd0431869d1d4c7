#pragma once

#include <QVariant>

class DataSet;

// The two computed columns shared by the bill lists and the stock view, exact in fixed point
// with four decimals (values are Decimal; NULL is an invalid QVariant).
namespace calc_fields {

// NOGET = YSMONEY - GETEDMONEY; a NULL GETEDMONEY counts as 0; a NULL YSMONEY gives NULL.
QVariant noGet(const QVariant& ysMoney, const QVariant& getedMoney);
// SPMONEY = SPQTY x SPPRICE rounded to 4 decimals, ties to even; NULL when either is NULL or
// when the product does not fit NUMERIC(18,4).
QVariant spMoney(const QVariant& spQty, const QVariant& spPrice);

// Register the computed column NOGET (from YSMONEY, GETEDMONEY) / SPMONEY (from SPQTY,
// SPPRICE) on a data set; the source columns must exist.
void addNoGet(DataSet& set);
void addSpMoney(DataSet& set);

}  // namespace calc_fields
