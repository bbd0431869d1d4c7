#pragma once

#include <QString>

class DataSet;
class Tdm;

// The simple type lists of ZLTYPE (colours 1, brands 2, specifications 3, units 6, settlement
// methods 7, receipt types 10, issue types 11, ...) without a window: captions, loading, and the
// add, change and delete of one word. Goods, bills and filters copy a word as text, so a delete
// checks nothing.
class TypeListRules {
public:
    explicit TypeListRules(Tdm& dm) : dm_(dm) {}

    // The page caption of a list code ("商品颜色管理" for 1, ...); empty for an unknown code.
    static QString CaptionOf(int typeCode);

    // "SELECT * FROM ZLTYPE WHERE TYPE = " + code, in the order the words were added.
    void Load(DataSet& target, int typeCode);

    // The type input page's check: "名称不能为空。" for an empty name; true when it may save.
    static bool CheckName(const QString& name);
    // SaveNewRecord / SaveChangedRecord of one word; false after "提示：" + message.
    bool Add(int typeCode, const QString& name);
    bool Change(int id, const QString& name);

    // "删除(&D)" on the current row: the question, then the delete. True when deleted.
    bool DeleteCurrent(const DataSet& list);
    // "修改(&M)": false after "当前没有数据。" when there is no row to change.
    static bool CanEdit(const DataSet& list);
    // "选择(&S)": the trimmed word of the current row, empty when none.
    static QString ChosenWord(const DataSet& list);

private:
    Tdm& dm_;
};
