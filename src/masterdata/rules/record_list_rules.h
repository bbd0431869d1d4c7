#pragma once

#include <QString>

#include "masterdata/rules/record_description.h"

class DataSet;
class Tdm;

// The list operations of a master-data list page without a window, driven by the record's
// description: the list statement, the delete with its usage check and question, and the
// regeneration of the mnemonic codes. Messages go through the prompter.
class RecordListRules {
public:
    RecordListRules(Tdm& dm, const RecordDescription& description) : dm_(dm), d_(description) {}

    // "SELECT * FROM <table>" + (where, or " WHERE 1=1") + " ORDER BY <order>".
    static QString ListSql(const RecordDescription& d, const QString& where);
    // " WHERE ClassID IN(" + ids + ")", empty for the root.
    static QString ClassWhere(const QString& idList);

    // True when a row of a naming table (a bill header of any type and state, a stock row even of
    // quantity 0) names the key. Always false for a kind that nothing names.
    bool IsUsed(const QString& key);

    // DelRecord on the current row of the list: the empty-list warning, the usage check, the
    // question, the delete. The usage condition goes with the delete, so a row that names the key
    // saved between the check and the delete still protects it. True when the row was deleted
    // (the caller drops it from the list).
    bool DeleteCurrent(const DataSet& list);

    // "生成拼音简码" over the loaded rows, one parameter-array statement.
    void RegenerateImCodes(const DataSet& list);

private:
    Tdm& dm_;
    const RecordDescription& d_;
};

// RecordListRules of the kind of a record struct (see RecordEditorOf).
template <class Record>
class RecordListRulesOf : public RecordListRules {
public:
    explicit RecordListRulesOf(Tdm& dm) : RecordListRules(dm, Record::Description()) {}
    static QString ListSql(const QString& where) {
        return RecordListRules::ListSql(Record::Description(), where);
    }
};
