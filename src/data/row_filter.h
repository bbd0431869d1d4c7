#pragma once

#include <QString>
#include <QVector>
#include <optional>

class DataSet;

// A filter over the rows of an in-memory DataSet, written as SQL-like text:
//   FTABLENAME='ZLSPINFO' AND FLAG='SXCH' AND FFIELDNAME='SPNAME'
// NAME=value terms joined by AND; a value is a quoted text (inner quotes doubled) or a bare word or
// number. Column names and texts are compared without regard to case. An empty filter matches
// every row.
class RowFilter {
public:
    struct Term {
        QString column;
        QString value;
    };

    // nullopt when the text is not of that form.
    static std::optional<RowFilter> parse(const QString& text);

    // True when the row meets every term; a term naming a column the set lacks matches nothing.
    bool matches(const DataSet& set, int row) const;
    // Index of the first matching row from `from` on, -1 when none.
    int firstMatch(const DataSet& set, int from = 0) const;

    const QVector<Term>& terms() const { return terms_; }

private:
    QVector<Term> terms_;
};
