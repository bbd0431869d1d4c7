#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

class DataSet;
class Tdm;

// The statements of the goods picker and the recent-price picker, without a window.
namespace goods_picker_query {

// Shared queries of the data module: the picker's rows and the price picker's rows.
inline QString SharedPickerName() { return QStringLiteral("fdSelectSP"); }
inline QString SharedPriceName() { return QStringLiteral("fdQueryPrice"); }

// Goods in use only, each with SPQTY, SPPRICE and CKNAME of the warehouse (bound as :ckname),
// narrowed by `extra` (" AND ...", empty for all).
QString Sql(const QString& extra);
QVariantMap Params(const QString& ckName, const QString& key = QString());
// " AND a.CLASSID IN (ids)" for a category node's ID list.
QString ClassCondition(const QString& idList);
// The key search over code, name, specification, barcode, mnemonic (any case), remark, brand and
// colour; the key is bound as :q ("%" + key + "%") and :qu (the same upper-cased).
QString KeyCondition();

// Opens the picker's rows on page 1 (iPageSize rows) through the data module. `key` is the search
// key bound by KeyCondition (empty when the condition has none).
void Open(Tdm& dm, DataSet& target, const QString& ckName, const QString& extra, const QString& key = QString());

// The price query text: StripWhere(sql) + where + " and a.dDate BETWEEN :dt1 and :dt2".
QString PriceSql(const QString& sql, const QString& where);
QVariantMap PriceParams(const QDate& from, const QDate& to);

}  // namespace goods_picker_query
