#pragma once

#include <QString>
#include <QStringList>

// The list conditions of the trading-partner and employee pickers: only rows in use are offered,
// a category node narrows to its classes, the key box searches a few text columns. The key only
// ever enters a statement as a quoted literal.
namespace picker_rules {

// Grey hint of the key box.
QString KeyHint();  // "输入编码、名称、联系人、电话等关键字并按回车键搜索"

// True when the key box holds a search key: neither empty after trimming nor the hint.
bool IsSearchKey(const QString& text);

// " AND (c1 LIKE q or c2 LIKE q ...)" with q the quoted "%" + trimmed key + "%".
QString KeyCondition(const QStringList& columns, const QString& key);

// " AND ClassID IN(" + ids + ")"; empty for an empty id list (the root).
QString ClassCondition(const QString& idList);

// StripWhere(select) + " WHERE <state>=TRUE " + extra + " ORDER BY <order>".
QString PickerSql(const QString& select, const QString& stateColumn, const QString& extra,
                  const QString& orderColumn);

}  // namespace picker_rules
