#pragma once

#include <QString>

class DataSet;
class Tdm;

// The list operations of the warehouse page without a window: the list statement, the usage
// check and the delete. A warehouse is named by bills and stock rows; neither may be left
// pointing at a warehouse that no longer exists.
class WarehouseListRules {
public:
    explicit WarehouseListRules(Tdm& dm) : dm_(dm) {}

    // "SELECT * FROM ZLCKINFO" + (where, or " WHERE 1=1") + " ORDER BY CKNAME".
    static QString ListSql(const QString& where);

    // True when a bill header of any state or a stock row (even of quantity 0) names it.
    bool IsUsed(const QString& name);

    // DelRecord on the current row: the empty-list warning, the usage check, the question, the
    // delete (guarded by the same check, so a bill or stock row written meanwhile still protects
    // it). Deleting the default warehouse empties the loaded default. True when deleted.
    bool DeleteCurrent(const DataSet& list);

private:
    Tdm& dm_;
};
