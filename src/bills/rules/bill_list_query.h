#pragma once

#include <QString>
#include <optional>

#include "framework/rules/search_condition.h"

struct BillListKind;

// The statements of a bill list: the header search and the lines of one bill. Only the page's own
// search fields ever reach the text of a statement, and values only as quoted literals.
class BillListQuery {
public:
    // The radio buttons "已结算单据" / "未结算单据" of the left panel (neither: no condition).
    enum class Settled { Any, Settled, Unsettled };

    struct Search {
        QString beginDate;  // "yyyy-mm-dd"
        QString endDate;
        QString fieldName;  // a column of the page's search fields, else ignored
        QString fieldValue;
        bool like = false;  // true: the value anywhere in the column; false: the whole value
        TBillState state = TBillState::bsAll;
        Settled settled = Settled::Any;
    };

    // The designed header statement the search conditions are appended to.
    static QString BaseSql();

    // " WHERE BILLTYPE='CK' AND dDate BETWEEN '...' AND '...'" followed by the field, state and
    // settled conditions; nullopt when a date is no valid date (nothing may be searched then).
    static std::optional<QString> Where(const BillListKind& kind, const SearchFieldList& fields,
                                        const Search& search);

    // The header statement: the current statement cut before its WHERE, the condition and the
    // order (newest bill codes first).
    static QString ListSql(const QString& currentSql, const QString& where);

    // The lines of one bill (parameter sCode), in their order on the bill.
    static QString LinesSql();
};
