#include "framework/rules/field_title_store.h"

#include "data/data_module.h"
#include "data/fb/transaction.h"

namespace {

const QString kTable = QStringLiteral("FTABLENAME");
const QString kField = QStringLiteral("FFIELDNAME");
const QString kFlag = QStringLiteral("FLAG");
const QString kShowName = QStringLiteral("SHOWNAME");

}  // namespace

void FieldTitleStore::store(const QString& table, const QString& flag, const QList<Title>& titles) {
    const QString tableName = table.trimmed();
    const QString flagText = flag.trimmed();
    dm_.inTransaction([&](fb::Transaction& tx) {
        for (const Title& t : titles) {
            const QVariantMap params = {{QStringLiteral("sTName"), tableName.toUpper()},
                                        {QStringLiteral("sFName"), t.field.trimmed().toUpper()},
                                        {QStringLiteral("sFlag"), flagText},
                                        {QStringLiteral("sShow"), t.title.trimmed()}};
            const qint64 changed =
                tx.execute(QStringLiteral("UPDATE SYSFIELDINFO SET SHOWNAME=:sShow WHERE UPPER(FTABLENAME)=:sTName "
                                          "AND UPPER(FFIELDNAME)=:sFName AND COALESCE(FLAG, '')=:sFlag"),
                           params);
            if (changed == 0)
                tx.execute(QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) "
                                          "VALUES (:sTName, :sFName, :sFlag, :sShow)"),
                           params);
        }
    });
    for (const Title& t : titles) storeInMemory(tableName, flagText, t);
}

void FieldTitleStore::storeInMemory(const QString& table, const QString& flag, const Title& title) {
    DataSet& memory = dm_.fdMemField;
    for (const QString& column : {kTable, kField, kFlag, kShowName})
        if (!memory.hasColumn(column)) memory.addColumn(column, FieldType::String, column == kShowName ? 200 : 100);
    const QString field = title.field.trimmed();
    bool found = false;
    for (int row = 0; row < memory.rowCount(); ++row) {
        if (memory.value(row, kTable).toString().trimmed().compare(table, Qt::CaseInsensitive) != 0) continue;
        if (memory.value(row, kField).toString().trimmed().compare(field, Qt::CaseInsensitive) != 0) continue;
        if (memory.value(row, kFlag).toString().trimmed() != flag) continue;
        memory.setValue(row, kShowName, title.title.trimmed());
        found = true;
    }
    if (!found) {
        memory.appendRow(QVariantMap{{kTable, table.toUpper()},
                                     {kField, field.toUpper()},
                                     {kFlag, flag},
                                     {kShowName, title.title.trimmed()}});
    }
}
