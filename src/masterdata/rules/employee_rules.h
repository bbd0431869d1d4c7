#pragma once

#include <QString>

class DataSet;
class Tdm;

// The list operations of the employee page without a window: the list statement, the delete
// (bills, warehouses and operators keep an employee's name as text, so nothing blocks it) and
// the regeneration of the mnemonic codes.
class EmployeeListRules {
public:
    explicit EmployeeListRules(Tdm& dm) : dm_(dm) {}

    // "SELECT * FROM ZLEMPLOYEE" + (where, or " WHERE 1=1") + " ORDER BY EMPCODE ASC".
    static QString ListSql(const QString& where);
    // " WHERE ClassID IN(" + ids + ")", empty for the root.
    static QString ClassWhere(const QString& idList);

    // DelRecord on the current row: the empty-list warning, the question, the delete. True when
    // the row was deleted.
    bool DeleteCurrent(const DataSet& list);

    // "生成拼音简码" over the loaded rows, one parameter-array statement.
    void RegenerateImCodes(const DataSet& list);

private:
    Tdm& dm_;
};
