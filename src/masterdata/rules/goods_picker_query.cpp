/*
 * Builds the statements and parameters of the goods picker and the recent-price picker. Sql()
 * joins each goods item in use with its stock row for one warehouse, bound as :ckname, and callers
 * add " AND" conditions from ClassCondition and KeyCondition. Params() binds :q and :qu only when
 * a key is given. Open() sets both and loads the first page.
 */
#include "masterdata/rules/goods_picker_query.h"

#include <algorithm>

#include "core/session_state.h"
#include "core/sql_literal.h"
#include "core/text_utils.h"
#include "data/data_module.h"

namespace goods_picker_query {

QString Sql(const QString& extra) {
    // The warehouse test sits in the LEFT JOIN rather than in WHERE, so goods with no stock row
    // there still appear, with quantity 0, price 0 and an empty warehouse.
    return QStringLiteral(
               "SELECT a.*, COALESCE(b.spqty, 0) as spqty, COALESCE(b.spprice,0) as spprice, "
               "COALESCE(b.ckname,'') as ckname from zlspinfo a left join stockinfo b on a.spcode=b.spcode "
               "and b.ckname=:ckname WHERE a.SpState=TRUE ") +
           extra + QStringLiteral(" ORDER BY a.SPCODE");
}

QVariantMap Params(const QString& ckName, const QString& key) {
    QVariantMap p{{QStringLiteral("ckname"), ckName.trimmed()}};
    // With an empty key, :q and :qu are not bound, so KeyCondition must not be part of extra.
    if (!key.isEmpty()) {
        const QString pattern = SqlLikeContains(key);
        p.insert(QStringLiteral("q"), pattern);
        // The mnemonic is compared in upper case on both sides.
        p.insert(QStringLiteral("qu"), pattern.toUpper());
    }
    return p;
}

QString ClassCondition(const QString& idList) {
    if (idList.trimmed().isEmpty()) return QString();
    // This uses AND instead of WHERE because Sql() already has a WHERE clause.
    return QStringLiteral(" AND a.CLASSID IN (") + idList + QStringLiteral(")");
}

QString KeyCondition() {
    // The key's "%" and "_" are escaped in the patterns (Params), so that they match themselves.
    const QString q = QStringLiteral(" LIKE :q") + kSqlLikeEscape;
    const QString qu = QStringLiteral(" LIKE :qu") + kSqlLikeEscape;
    return QStringLiteral(" AND (a.SpCode") + q + QStringLiteral(" or a.SpName") + q +
           QStringLiteral(" or a.Spkg") + q + QStringLiteral(" OR a.SpSn") + q +
           QStringLiteral(" OR UPPER(a.IMCode)") + qu + QStringLiteral(" OR a.SPNOTE") + q +
           QStringLiteral(" OR a.SpPinPai") + q + QStringLiteral(" or a.SpColor") + q + QStringLiteral(")");
}

void Open(Tdm& dm, DataSet& target, const QString& ckName, const QString& extra, const QString& key) {
    target.setSource(Sql(extra), Params(ckName, key));
    // Page index 0 is the first page.
    dm.PageQuery(target, 0);
}

QString PriceSql(const QString& sql, const QString& where) {
    // The where text must start a WHERE clause, since " and ..." is appended directly to it.
    return StripWhere(sql) + where + QStringLiteral(" and a.dDate BETWEEN :dt1 and :dt2");
}

QVariantMap PriceParams(const QDate& from, const QDate& to) {
    // BETWEEN includes both bounds, so bills dated on either day are returned.
    return {{QStringLiteral("dt1"), from}, {QStringLiteral("dt2"), to}};
}

}  // namespace goods_picker_query
