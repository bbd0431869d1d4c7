/*
 * Runs the statements that ReportQuery builds against a Firebird connection and shapes their
 * results for display. prepare() is the only step that reads the database before a query exists:
 * it expands each CategoryTree filter in use to the IDs of its subtree and hands them to
 * ReportQuery. totals() and forEachRow() then run that query's aggregate and row statements.
 * decorate() and formatValue() apply the NumberFormats display formats to a loaded DataSet or to a
 * single value.
 */
#include "reports/rules/report_runner.h"

#include <QSet>

#include "data/dataset.h"
#include "data/dataset_calc_fields.h"
#include "data/fb/connection.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "framework/rules/class_hierarchy.h"

namespace report {

QString NumberFormats::of(NumberFormat kind) const {
    switch (kind) {
        case NumberFormat::Price:
            return price;
        case NumberFormat::Count:
            return count;
        case NumberFormat::Money:
            return money;
        case NumberFormat::None:
            break;
    }
    return QString();
}

ReportRunner::ReportRunner(ReportDefinition definition) : definition_(std::move(definition)) {}

ReportQuery ReportRunner::prepare(fb::Connection& connection, const ReportRequest& request) const {
    ReportQuery::CategoryIds ids;
    // Only CategoryTree filters with non-blank text that parses to an ID read the table. A filter
    // whose text gives no ID gets no entry, which ReportQuery turns into a condition no row meets.
    for (const ReportFilter& f : definition_.filters) {
        if (f.match != FilterMatch::CategoryTree) continue;
        const auto value = request.filters.constFind(f.key);
        if (value == request.filters.constEnd() || value->text.trimmed().isEmpty()) continue;
        const auto id = ReportQuery::CategoryIdOf(value->text);
        if (!id) continue;
        // The whole category table is read once per such filter, even when two filters name the
        // same table.
        const ClassHierarchy tree = ClassHierarchy::fromRows(connection.query(
            QStringLiteral("SELECT ID, PARENTID, CLASSNAME FROM %1 ORDER BY ID").arg(f.categoryTable)));
        ids.insert(f.key, tree.subtreeIds(*id));
    }
    return ReportQuery(definition_, request, ids);
}

ReportTotals ReportRunner::totals(fb::Connection& connection, const ReportQuery& query) const {
    const SqlStatement s = query.totals();
    const DataSet result = connection.query(s.sql, s.params);
    ReportTotals totals;
    // No result row leaves rows at 0 and sums empty.
    if (result.isEmpty()) return totals;
    totals.rows = result.value(0, QStringLiteral("XM_ROWS")).toLongLong();
    // Sums are stored under the upper-case name that ReportTotals::sum looks up.
    for (const QString& field : definition_.sumFields())
        totals.sums.insert(field.toUpper(), result.value(0, field));
    return totals;
}

void ReportRunner::forEachRow(fb::Connection& connection, const ReportQuery& query,
                              const std::function<void(const QVariantList& values)>& row) const {
    const SqlStatement s = query.rows();
    fb::Transaction tx(connection, fb::Transaction::Access::ReadOnly);
    fb::Statement statement(tx, s.sql);
    statement.bind(s.params);
    statement.execute();
    QVector<int> source;
    // Column positions are looked up once, after execute; computed columns get -1, and any
    // negative position yields a null value.
    for (const ReportColumn& c : definition_.columns)
        source << (c.computed == ComputedValue::None ? statement.columnIndex(c.field) : -1);
    // A StockValue column is computed from each row's SPQTY and SPPRICE, so the rows statement has
    // to return both.
    const int qty = statement.columnIndex(QStringLiteral("SPQTY"));
    const int price = statement.columnIndex(QStringLiteral("SPPRICE"));
    QVariantList values;
    while (statement.next()) {
        // values is reused for every row, so its contents are valid only during the callback's own
        // call.
        values.clear();
        for (int i = 0; i < definition_.columns.size(); ++i) {
            const ReportColumn& c = definition_.columns.at(i);
            if (c.computed == ComputedValue::StockValue)
                values << calc_fields::spMoney(statement.value(qty), statement.value(price));
            else
                values << (source.at(i) >= 0 ? statement.value(source.at(i)) : QVariant());
        }
        row(values);
    }
    // The commit comes only after the last row; a callback that throws leaves before it.
    tx.commit();
}

void ReportRunner::decorate(DataSet& set, const NumberFormats& formats) const {
    for (const ReportColumn& c : definition_.columns) {
        if (c.computed == ComputedValue::StockValue) {
            const int at = set.columnIndex(c.field);
            // Added only when the field is missing or not yet computed, so decorating after a
            // reload does not add it twice.
            if (at < 0 || !set.column(at).computed) calc_fields::addSpMoney(set);
        }
        // Columns without a format, or absent from the set, are left as they are.
        if (c.format != NumberFormat::None && set.hasColumn(c.field))
            set.setDisplayFormat(c.field, formats.of(c.format));
    }
}

QString ReportRunner::formatValue(const QVariant& value, const ReportColumn& column,
                                  const NumberFormats& formats) {
    // With an unknown field type, the format string alone decides the text; a None format passes
    // an empty format string.
    return DataSet::formatValue(value, FieldType::Unknown, formats.of(column.format));
}

}  // namespace report
