#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Grouped reports over bill lines whose keys are wide texts (the goods attributes copied onto each
// line are VARCHAR(1000) in UNICODE_FSS, 3 000 bytes). Firebird 3 sorts a GROUP BY or ORDER BY
// with every text field at its declared width, so grouping the lines by eight such keys sorts
// records of about 24 KB per line. A NarrowGrouping describes the same groups so that the layer
// can form them over narrow keys instead, with exactly the same rows:
//
// - Lines whose wide keys all fit kNarrowKeyLength characters (trailing blanks aside) go through a
//   UNION ALL stream that projects SUBSTRING(key FROM 1 FOR n), which is then the whole value; the
//   stream materializes its own narrow records and the groups are sorted over those.
// - The rare lines with a longer key are grouped over their full texts in a second branch. Its
//   groups carry, per wide key, the rank of the full value among those sharing the first n
//   characters (0 for a value that fits), so that ordering by (prefix, rank) orders as the full
//   texts do: a value that fits sorts before the longer ones that start with it.
// - Every group carries a representative line (its RDB$DB_KEY); the texts shown are read back from
//   that line, or its bill header, for the rows fetched only.
//
// Values equal under Firebird's comparison (differing only in trailing blanks) group together as
// the plain GROUP BY groups them; the text shown is then that of one of their lines.
namespace report {

// Fields are identifiers of the result: plain names as written (upper-cased by the engine), others
// ("出库数量") quoted.
//
// A key expression longer than this many characters takes the slow, exact branch.
constexpr int kNarrowKeyLength = 24;

struct GroupingKey {
    QString field;       // result column, "SPCODE"
    QString expression;  // its value in every line source, "a.SpCode", "LEFT(a.DDATE,7)"
    // A wide text: grouped narrow and shown by fetch, an expression over the representative line x
    // ("x.SPCODE") or its bill header h ("h.CKNAME"). Empty: a narrow key (a date, a month)
    // grouped and shown as it is.
    QString fetch;

    bool wide() const { return !fetch.isEmpty(); }
};

// One set of bill lines feeding the groups: BUSBILL_2 under the grouping's lineAlias, joined to
// whatever its keys, values and the report's filters refer to.
struct LineSource {
    QString from;        // " FROM BUSBILL b JOIN BUSBILL_2 a ON ..."
    QString where;       // " WHERE ..." fixed conditions; the filters' conditions are appended
    QStringList values;  // per line value of the grouping (lineValues), in that order
};

// A value of each group: an aggregate over the line values ("SUM(CKJHQTY)").
struct GroupingValue {
    QString field;
    QString aggregate;
};

// A column shown but neither grouped nor ordered by: read back from the representative line x
// or its bill header h, "h.CUSNAME".
struct FetchedColumn {
    QString field;
    QString fetch;
};

struct NarrowGrouping {
    // false: a listing, one row per line; the keys then only order the lines, lineValues are
    // shown as they are and values stays empty.
    bool grouped = true;
    QString lineAlias;  // alias of the row table in every source, "a"
    // The table whose rows the sources give (its RDB$DB_KEY is carried and the texts are read back
    // from it as x): the bill lines, or the bills themselves for reports over bill headers.
    QString rowTable = QStringLiteral("BUSBILL_2");
    QList<LineSource> sources;     // joined by UNION ALL
    QList<GroupingKey> keys;       // the groups' keys
    QStringList lineValues;        // names of the narrow per-line values the sources give
    QList<GroupingValue> values;   // the groups' values
    QList<FetchedColumn> fetched;  // shown only
    QStringList order;             // key fields in the rows' order (a total order of the rows)
    QStringList columns;           // fields in the order of the result
    // Instead of columns: the select list of the rows with the page's lines joined back, e.g.
    // "h.*, x.SH, G.CLASSID" (h the bill, x the line, G the narrow row). The page window goes
    // into the narrow rows' ordered stream (fb::kPageWindowMarker), so that only the lines of the
    // page are read back and sorted again with their texts.
    QString shownSelect;

    bool isEmpty() const { return sources.isEmpty(); }

    // The groups in no particular order, keys under their fields (wide ones narrowed), ranks as
    // XM_R<i>, the representative line as XM_LK, values under their fields; conditions appended
    // to every source. Totals and charts run over this.
    QString groupsSql(const QString& conditions) const;
    // The report's rows in their order: the columns, wide keys read back from the representative
    // line of each group.
    QString rowsSql(const QString& conditions) const;
};

}  // namespace report
