#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Tdm;

// The data clearing of the open account set ("系统初始化"): a fixed list of tables that may be
// emptied. Operators, rights, print templates, display names, company data and the operation log
// are not in the list and are never cleared.
class DataClearing {
public:
    struct Table {
        QString name;         // the table, as it is named in DELETE FROM
        QString description;  // "清空商品资料表", ...
    };

    // The eleven tables in the order they are cleared.
    static const QVector<Table>& tables();

    // The choices of the page, as a check state per table.
    static QVector<bool> all();
    static QVector<bool> none();
    // Bills and stock only ("清空业务数据，保留基础资料").
    static QVector<bool> businessDataOnly();

    static QString cleared() { return QStringLiteral("已清除"); }
    static QString failed() { return QStringLiteral("已失败"); }

    // Empties every checked table, each in its own transaction and in list order; a failing table
    // does not stop the others. Answers the status per table: empty for unchecked ones, cleared()
    // or failed(). Then writes "执行了数据初始化清除操作" to the operation log.
    static QStringList clear(Tdm& dm, const QVector<bool>& checked);
};
