#pragma once

#include <QString>

class DataSet;
class Tdm;

// The list operations of the trading-unit page without a window: the list statement, the delete
// with its usage check and question, and the regeneration of the mnemonic codes. Messages go
// through the prompter.
class PartnerListRules {
public:
    explicit PartnerListRules(Tdm& dm) : dm_(dm) {}

    // "SELECT * FROM ZLCUSTOM" + (where, or " WHERE 1=1") + " ORDER BY CUSCODE ASC".
    static QString ListSql(const QString& where);
    // " WHERE ClassID IN(" + ids + ")", empty for the root.
    static QString ClassWhere(const QString& idList);

    // True when any bill header, of any type and state, names the unit.
    bool IsUsed(const QString& code);

    // DelRecord on the current row of the list: the empty-list warning, the usage check, the
    // question, the delete. A unit that a bill names is never deleted, also when a bill naming it
    // was saved between the check and the delete. True when the row was deleted (the caller drops
    // it from the list).
    bool DeleteCurrent(const DataSet& list);

    // "生成拼音简码" over the loaded rows, one parameter-array statement.
    void RegenerateImCodes(const DataSet& list);

private:
    Tdm& dm_;
};
