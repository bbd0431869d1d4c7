/*
 * Loads the logged-in operator's ZlUserModule rows into the data module's shared "FDMemRight"
 * query and answers menu and page lookups from a copy of those rows. ensureLoaded reuses the table
 * when it was read for the same trimmed CurUserCode and otherwise calls reload. The constructor
 * copies each row into a Row. menuItemEnabled, pageKey and withheldControls only scan that copy,
 * so a new OperatorRights is needed after a reload.
 */
#include "access/rules/operator_rights.h"

#include "core/session_state.h"
#include "data/data_module.h"

namespace {

const QString kCodeParam = QStringLiteral("sCode");

}  // namespace

QString OperatorRights::tableName() { return QStringLiteral("FDMemRight"); }

const DataSet& OperatorRights::reload(Tdm& dm) {
    DataSet& table = dm.sharedQuery(tableName());
    dm.open(table,
            QStringLiteral("Select MAINKEY, UPKEY, ModuleEnName,CanPop, IFFORM from ZlUserModule Where UserCode=:sCode"),
            {{kCodeParam, dm.session().CurUserCode.trimmed()}});
    return table;
}

const DataSet& OperatorRights::ensureLoaded(Tdm& dm) {
    const DataSet& table = dm.sharedQuery(tableName());
    // A columnCount of 0 means the table was never opened. The remembered sCode parameter catches
    // a table read for an earlier operator after a new login.
    if (table.columnCount() > 0 && table.params().value(kCodeParam).toString() == dm.session().CurUserCode.trimmed())
        return table;
    return reload(dm);
}

OperatorRights::OperatorRights(const DataSet& rows) {
    rows_.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        Row row;
        row.mainKey = rows.value(r, QStringLiteral("MAINKEY")).toInt();
        row.upKey = rows.value(r, QStringLiteral("UPKEY")).toInt();
        row.enName = rows.value(r, QStringLiteral("MODULEENNAME")).toString().trimmed();
        // Only a CanPop of exactly 1 grants the right; 0, NULL or any other value counts as
        // withheld.
        row.canPop = rows.value(r, QStringLiteral("CANPOP")).toInt() == 1;
        row.ifForm = rows.value(r, QStringLiteral("IFFORM")).toInt();
        rows_ << row;
    }
}

std::optional<bool> OperatorRights::menuItemEnabled(const QString& itemName) const {
    std::optional<bool> state;
    if (itemName.isEmpty()) return state;
    for (const Row& row : rows_)
        if (row.ifForm == 1 && row.enName.compare(itemName, Qt::CaseInsensitive) == 0) state = row.canPop;
    return state;
}

int OperatorRights::pageKey(const QString& moduleName) const {
    const QString name = moduleName.trimmed();
    for (const Row& row : rows_)
        if (row.enName.compare(name, Qt::CaseInsensitive) == 0) return row.mainKey;
    return 0;
}

QSet<QString> OperatorRights::withheldControls(const QString& moduleName) const {
    // When no row is named like the module, the key is 0, so the top-level rows (UpKey 0) are
    // collected.
    const int key = pageKey(moduleName);
    QSet<QString> names;
    for (const Row& row : rows_)
        if (row.upKey == key && !row.canPop && !row.enName.isEmpty()) names.insert(row.enName.toLower());
    return names;
}
