#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Bill state filter of the bill lists: approved only, unapproved only, all. The settled
// filters are declared for completeness; the bill lists work them through their own buttons.
enum class TBillState { bsComfir, bsCancel, bsAll, bsOver, bsNotOver };

// One entry of a page's search-field box: the column searched and the name shown.
struct TFieldObj {
    QString FEnName;
    QString FChName;
};

// What the left panel of a bill list searches for. Dates are "yyyy-mm-dd" text.
struct TSearchObj {
    QString FBeginDate;
    QString FEndDate;
    QString FFieldName;
    QString FFieldValue;
    bool FLike = false;
    TBillState FBs = TBillState::bsAll;

    // The start state: the current month, no field, no value, exact, all bills.
    static TSearchObj ForCurrentMonth(const QDate& today);
};

// The search fields a page offers. Only these column names ever reach a statement: a field
// name is looked up here, never taken from text the user typed.
class SearchFieldList {
public:
    void clear() { items_.clear(); }
    // Adds an entry; a column name that is no plain (optionally alias-qualified) identifier is
    // refused (false) so it can never be put into SQL.
    bool add(const QString& enName, const QString& chName);
    int size() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const TFieldObj& at(int i) const { return items_.at(i); }
    const QList<TFieldObj>& items() const { return items_; }
    // The entry for a column name (trimmed, without regard to case); nullptr when the page does
    // not offer it.
    const TFieldObj* find(const QString& enName) const;

private:
    QList<TFieldObj> items_;
};

// True for NAME or ALIAS.NAME made of letters, digits, "_" and "$", not starting with a digit.
bool IsSafeFieldName(const QString& name);

// The condition of a master-data list search ("查找"), see BuildSearchWhere.
struct SearchWhere {
    enum class Status {
        Ok,           // where holds the condition (empty: load without filter)
        InvalidDate,  // a date field with a key that is no date: warn kInvalidDateText, load nothing
        UnsafeField,  // the field is no plain column name: load nothing
    };
    Status status = Status::Ok;
    QString where;
};

inline constexpr char kInvalidSearchDateText[] = "日期非法，请重新输入。格式如：2011-01-01";

// The condition for one search field, a key and the exact flag:
//  - key empty after trimming: no condition;
//  - a field whose shown name contains "日期": the key must be a date yyyy-mm-dd, condition
//    " WHERE field BETWEEN 'date' AND 'date'";
//  - exact: " WHERE field = 'key'"; otherwise " WHERE field LIKE '%key%'".
// The key goes in only as a quoted literal (inner quotes doubled).
SearchWhere BuildSearchWhere(const TFieldObj& field, const QString& key, bool exact);

// Pieces of the conditions the bill lists assemble in their SearchRecord.
namespace bill_search {

// " AND <column> BETWEEN '<begin>' AND '<end>'" for two valid dates yyyy-mm-dd; empty when
// either text is no valid date (then the caller must not search) or the column is unsafe.
QString DateBetween(const QString& column, const QString& beginText, const QString& endText);

// " AND field LIKE '%value%'" (like) or " AND field='value'"; empty when the trimmed field or
// value is blank or the field is not one of the page's fields.
QString FieldCondition(const SearchFieldList& fields, const QString& fieldName, const QString& value,
                       bool like);

// " AND IsSH=TRUE " for approved, " AND IsSH=FALSE " for unapproved, empty otherwise.
QString BillStateCondition(TBillState state);

}  // namespace bill_search
