/*
 * Empties a fixed, ordered list of account-set tables chosen by check boxes, and supplies the
 * preset check states. Every check vector is indexed like tables(), and clear walks that list by
 * index.
 */
#include "data/data_clearing.h"

#include <exception>

#include "data/data_module.h"

const QVector<DataClearing::Table>& DataClearing::tables() {
    // Built once on first use. Its order is the clearing order: basic data first, then bills and
    // stock.
    static const QVector<Table> list = {
        {QStringLiteral("ZLTYPE"), QStringLiteral("清空基础类型表")},
        {QStringLiteral("ZLCKINFO"), QStringLiteral("清空仓库设置信息表")},
        {QStringLiteral("ZlEmployeeClass"), QStringLiteral("清空职员类别表")},
        {QStringLiteral("ZlEmployee"), QStringLiteral("清空职员信息表")},
        {QStringLiteral("ZlCustomClass"), QStringLiteral("清空往来单位类别表")},
        {QStringLiteral("ZlCustom"), QStringLiteral("清空往来单位信息表")},
        {QStringLiteral("ZlSpClass"), QStringLiteral("清空商品类别表")},
        {QStringLiteral("ZlSpInfo"), QStringLiteral("清空商品资料表")},
        {QStringLiteral("BUSBILL"), QStringLiteral("清空业务单据主表")},
        {QStringLiteral("BUSBILL_2"), QStringLiteral("清空业务单据明细")},
        {QStringLiteral("STOCKINFO"), QStringLiteral("清空库存表")},
    };
    return list;
}

QVector<bool> DataClearing::all() { return QVector<bool>(tables().size(), true); }

QVector<bool> DataClearing::none() { return QVector<bool>(tables().size(), false); }

QVector<bool> DataClearing::businessDataOnly() {
    QVector<bool> checked = none();
    for (int i = 0; i < tables().size(); ++i) {
        const QString& name = tables().at(i).name;
        // Matching by exact table name keeps this preset correct even if the list is reordered.
        checked[i] = name == QLatin1String("BUSBILL") || name == QLatin1String("BUSBILL_2") ||
                     name == QLatin1String("STOCKINFO");
    }
    return checked;
}

QStringList DataClearing::clear(Tdm& dm, const QVector<bool>& checked) {
    QStringList status;
    for (int i = 0; i < tables().size(); ++i) {
        // value(i) gives false past the end of checked, so a short vector leaves the remaining
        // tables unchecked.
        if (!checked.value(i)) {
            status << QString();
            continue;
        }
        // The table names are the fixed names above, never input.
        try {
            // Tdm::execute runs its own transaction, so one failed DELETE leaves the earlier ones
            // committed.
            dm.execute(QStringLiteral("DELETE FROM ") + tables().at(i).name);
            status << cleared();
        } catch (const std::exception&) {
            status << failed();
        }
    }
    // The log line is written even when nothing was checked or every table failed.
    dm.WriteLog(QStringLiteral("执行了数据初始化清除操作"));
    return status;
}
