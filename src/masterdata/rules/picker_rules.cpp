/*
 * Builds the SQL pieces of the picker lists: a test that the key box holds a real search, a LIKE
 * condition over several columns, a category condition, and the full statement limited to in-use
 * rows in a fixed order.
 */
#include "masterdata/rules/picker_rules.h"

#include "core/sql_literal.h"
#include "core/text_utils.h"

namespace picker_rules {

QString KeyHint() { return QStringLiteral("输入编码、名称、联系人、电话等关键字并按回车键搜索"); }

bool IsSearchKey(const QString& text) {
    const QString key = text.trimmed();
    return !key.isEmpty() && key != KeyHint();
}

QString KeyCondition(const QStringList& columns, const QString& key) {
    // One quoted literal from the trimmed key serves every column; for example, columns A and B
    // give " AND (A LIKE q OR B LIKE q)".
    const QString q = SqlQuote(SqlLikeContains(key.trimmed())) + kSqlLikeEscape;
    QStringList terms;
    for (const QString& c : columns) terms << c + QStringLiteral(" LIKE ") + q;
    return QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString ClassCondition(const QString& idList) {
    if (idList.trimmed().isEmpty()) return QString();
    return QStringLiteral(" AND ClassID IN(") + idList + QLatin1Char(')');
}

QString PickerSql(const QString& select, const QString& stateColumn, const QString& extra,
                  const QString& orderColumn) {
    // A fixed order keeps the pages of the picker apart: without one, paging may repeat or skip rows.
    return StripWhere(select) + QStringLiteral(" WHERE ") + stateColumn + QStringLiteral("=TRUE ") + extra +
           QStringLiteral(" ORDER BY ") + orderColumn;
}

}  // namespace picker_rules
