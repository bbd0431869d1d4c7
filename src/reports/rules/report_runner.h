#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "reports/rules/report_query.h"

class DataSet;
namespace fb {
class Connection;
}

namespace report {

// The three display formats of SysSet.ini [FloatSet] ("0.00" and the like).
struct NumberFormats {
    QString price = QStringLiteral("0.00");
    QString count = QStringLiteral("0.00");
    QString money = QStringLiteral("0.00");

    QString of(NumberFormat kind) const;
};

// The sums of the whole result, over every row the filter selects (not only the loaded page).
struct ReportTotals {
    qint64 rows = 0;
    QMap<QString, QVariant> sums;  // by upper-case field; an invalid QVariant when all values were NULL

    QVariant sum(const QString& field) const { return sums.value(field.toUpper()); }
};

// Runs a report: one definition, many requests. The page fetches its rows one page at a time
// through the data module (Tdm::PageQuery over rows()); totals() and forEachRow() serve the
// whole-result totals and the command-line runner.
//
//   report::ReportRunner runner(report::InOutSumReport());
//   dm.withConnection([&](fb::Connection& con) {
//       const report::ReportQuery query = runner.prepare(con, request);
//       const report::ReportTotals totals = runner.totals(con, query);
//   });
class ReportRunner {
public:
    explicit ReportRunner(ReportDefinition definition);

    const ReportDefinition& definition() const { return definition_; }

    // The statements of a request. Reads the category table when a CategoryTree filter is in use
    // (the category and all its descendants; a category no longer stored selects nothing).
    ReportQuery prepare(fb::Connection& connection, const ReportRequest& request) const;

    // One aggregate statement over the same filter; sums are exact (NUMERIC).
    ReportTotals totals(fb::Connection& connection, const ReportQuery& query) const;

    // Every row in the report's order, one call per row with the values of the definition's columns
    // in column order (computed columns included). Rows are streamed, never all held in memory.
    void forEachRow(fb::Connection& connection, const ReportQuery& query,
                    const std::function<void(const QVariantList& values)>& row) const;

    // After a load of set from rows(): the computed columns the definition names are added (once;
    // reloads keep them) and every column gets its display format.
    void decorate(DataSet& set, const NumberFormats& formats) const;

    // A value as the grid shows it with the column's display format (NULL: empty).
    static QString formatValue(const QVariant& value, const ReportColumn& column,
                               const NumberFormats& formats);

private:
    ReportDefinition definition_;
};

}  // namespace report
