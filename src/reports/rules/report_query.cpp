/*
 * Turns one report definition and one request into SQL text and named parameters. The constructor
 * does all the building: it binds the dates of a dated report, runs addFilter for each defined
 * filter whose key the request carries, and appends the approval condition. The resulting
 * conditions_ and params_ are only read after that. body() joins the statement's parts with those
 * conditions. rows(), totals() and chart() each wrap that same body, so all three select the same
 * rows with the same parameters. Operator text reaches the SQL only through bindValue.
 */
#include "reports/rules/report_query.h"

#include <QRegularExpression>

#include "core/sql_literal.h"
#include "core/text_utils.h"

namespace report {

namespace {

// Firebird takes at most 1500 values in one IN list; longer lists are joined by OR.
constexpr int kInListChunk = 1000;

// A condition that no row meets: a category text that names no category.
const QString kNothing = QStringLiteral(" AND 1=0 ");

// Approval::All adds no condition, so approved and unapproved rows both pass; column "A.ISSH" with
// Approved gives " AND A.ISSH=TRUE ".
QString approvalCondition(const QString& column, Approval approval) {
    switch (approval) {
        case Approval::Approved:
            return QStringLiteral(" AND %1=TRUE ").arg(column);
        case Approval::Unapproved:
            return QStringLiteral(" AND %1=FALSE ").arg(column);
        case Approval::All:
            break;
    }
    return QString();
}

}  // namespace

ReportQuery::ReportQuery(const ReportDefinition& definition, const ReportRequest& request,
                         const CategoryIds& categoryIds)
    : definition_(definition) {
    // The dates are bound under the fixed names dDate1 and dDate2, which the statement text of a
    // dated report has to use; an undated report binds no dates.
    if (definition_.dated) {
        params_.insert(QStringLiteral("dDate1"), request.begin);
        params_.insert(QStringLiteral("dDate2"), request.end);
    }
    // Filters are applied in definition order, not request order, so parameter numbering follows
    // the definition; request keys that name no defined filter are ignored.
    for (const ReportFilter& filter : definition_.filters) {
        const auto value = request.filters.constFind(filter.key);
        if (value != request.filters.constEnd()) addFilter(filter, *value, categoryIds);
    }
    if (definition_.hasApproval())
        conditions_ += approvalCondition(definition_.approvalColumn, request.approval);
}

// Each value gets a fresh name from the counter, so two filters never share a parameter; with no
// earlier binding, the third value bound is :p2.
QString ReportQuery::bindValue(const QVariant& value) {
    const QString name = QStringLiteral("p%1").arg(next_++);
    params_.insert(name, value);
    return QLatin1Char(':') + name;
}

void ReportQuery::addFilter(const ReportFilter& filter, const FilterValue& value,
                            const CategoryIds& categoryIds) {
    // A box whose text is blank after trimming adds nothing, whatever its kind.
    if (value.text.trimmed().isEmpty()) return;
    // The blank check above always trims; only an untrimmed filter keeps the spaces in the bound
    // value, so " A " stays " A ".
    const QString text = filter.trimmed ? value.text.trimmed() : value.text;
    switch (filter.match) {
        case FilterMatch::Equals:
            conditions_ += QStringLiteral(" AND %1=%2").arg(filter.column, bindValue(text));
            return;
        case FilterMatch::Search:
            if (value.exact) {
                conditions_ += QStringLiteral(" AND %1=%2").arg(filter.column, bindValue(text));
            } else {
                // Not exact: a LIKE against the pattern SqlLikeContains builds from the text, with
                // kSqlLikeEscape appended after it.
                conditions_ +=
                    QStringLiteral(" AND %1 LIKE %2").arg(filter.column, bindValue(SqlLikeContains(text))) +
                    kSqlLikeEscape;
            }
            return;
        case FilterMatch::CategoryId: {
            const auto id = CategoryIdOf(text);
            // Text that yields no ID, such as "饮料" alone, adds the always-false condition instead
            // of being dropped, so the report shows no rows.
            conditions_ += id ? QStringLiteral(" AND %1=%2").arg(filter.column, bindValue(*id)) : kNothing;
            return;
        }
        case FilterMatch::CategoryTree: {
            // The IDs come from the caller by filter key; a missing entry or an empty list selects
            // nothing.
            const QList<int> ids = categoryIds.value(filter.key);
            if (ids.isEmpty()) {
                conditions_ += kNothing;
                return;
            }
            QStringList lists;
            // IDs are split into IN lists of kInListChunk joined by OR, e.g. 2500 IDs give lists
            // of 1000, 1000 and 500. All the lists sit inside one bracket, so the OR stays within
            // this filter's AND.
            for (int from = 0; from < ids.size(); from += kInListChunk) {
                QStringList names;
                for (int i = from; i < std::min<int>(ids.size(), from + kInListChunk); ++i)
                    names << bindValue(ids.at(i));
                lists << QStringLiteral("%1 IN (%2)").arg(filter.column, names.join(QLatin1Char(',')));
            }
            conditions_ += QStringLiteral(" AND (%1)").arg(lists.join(QStringLiteral(" OR ")));
            return;
        }
        case FilterMatch::Choice:
            // Compares the trimmed text whatever filter.trimmed says; every choice whose text
            // matches adds its condition, and no match adds nothing.
            for (const FilterChoice& choice : filter.choices)
                if (choice.text == text.trimmed()) conditions_ += choice.condition;
            return;
        case FilterMatch::Flag:
            if (text.trimmed() == QLatin1String("1")) conditions_ += filter.flagCondition;
            return;
    }
}

// With grouping, the grouping builds its own text around the conditions. Otherwise the parts join
// as select, where, conditions, group by; because each condition starts with AND, it extends the
// where part.
QString ReportQuery::body() const {
    const ReportStatement& s = definition_.statement;
    if (!s.grouping.isEmpty()) return s.grouping.groupsSql(conditions_);
    return s.select + s.where + conditions_ + s.groupBy;
}

SqlStatement ReportQuery::rows() const {
    const ReportStatement& s = definition_.statement;
    // With grouping, rows come from rowsSql, while totals and chart wrap the groupsSql text that
    // body returns.
    if (!s.grouping.isEmpty()) return {s.grouping.rowsSql(conditions_), params_};
    return {body() + s.orderBy, params_};
}

// Wraps body() as derived table R with no ORDER BY, so the count and sums cover the whole filtered
// result; a footer-summed "SpQty" adds ", SUM(R."SPQTY") AS "SPQTY"".
SqlStatement ReportQuery::totals() const {
    QString list = QStringLiteral("SELECT COUNT(*) AS XM_ROWS");
    for (const ReportColumn& c : definition_.columns) {
        if (!c.footerSum) continue;
        const QString sum =
            c.computed == ComputedValue::StockValue
                ? QStringLiteral("SUM(CAST(R.%1*R.%2 AS NUMERIC(18,4)))")
                      .arg(QuotedColumn(QStringLiteral("SPQTY")), QuotedColumn(QStringLiteral("SPPRICE")))
                : QStringLiteral("SUM(R.%1)").arg(QuotedColumn(c.field));
        list += QStringLiteral(", %1 AS %2").arg(sum, QuotedColumn(c.field));
    }
    return {list + QStringLiteral(" FROM (") + body() + QStringLiteral(") R"), params_};
}

SqlStatement ReportQuery::chart() const {
    const ReportChart& chart = definition_.chart;
    // A definition without a chart gets an empty statement with no parameters.
    if (chart.isEmpty()) return {};
    // Groups and orders by the category column of R and sums each value field under its own quoted
    // name.
    const QString category = QStringLiteral("R.") + QuotedColumn(chart.category);
    QString list = QStringLiteral("SELECT %1 AS XM_CATEGORY").arg(category);
    for (const QString& field : chart.values)
        list += QStringLiteral(", SUM(R.%1) AS %1").arg(QuotedColumn(field));
    return {list + QStringLiteral(" FROM (") + body() + QStringLiteral(") R GROUP BY ") + category +
                QStringLiteral(" ORDER BY ") + category,
            params_};
}

std::optional<int> ReportQuery::CategoryIdOf(const QString& text) {
    const QString t = text.trimmed();
    // Text containing ")" keeps only what TextBefore returns before it; "12)饮料" gives "12" and
    // then 12, while "abc" fails toInt and gives nullopt.
    const QString idText = t.contains(QLatin1Char(')')) ? TextBefore(t, QStringLiteral(")")).trimmed() : t;
    bool ok = false;
    const int id = idText.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

QString ReportQuery::QuotedColumn(const QString& field) {
    // Names of letters, digits, _ and $ that do not start with a digit are upper-cased. Anything
    // else keeps its case, and embedded double quotes are doubled, so a"b becomes "a""b".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    const QString name = plain.match(field).hasMatch() ? field.toUpper() : field;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace report
