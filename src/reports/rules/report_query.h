#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "reports/rules/report_definition.h"

namespace report {

// The value of one filter in use: its box text as shown. exact matters to Search filters only
// (the stock view's "精确查询"); every other filter compares for equality.
struct FilterValue {
    QString text;
    bool exact = true;
};

// What the operator chose: the period of a dated report, the filters whose check box is ticked
// (by key, see ReportFilter::key) and the approval choice. A filter whose text is empty after
// trimming adds nothing, as an unticked one.
struct ReportRequest {
    QDate begin;
    QDate end;
    QMap<QString, FilterValue> filters;
    Approval approval = Approval::Approved;

    void set(const QString& key, const QString& text, bool exact = true) {
        filters[key] = FilterValue{text, exact};
    }
};

// One statement ready to run: text and bound values.
struct SqlStatement {
    QString sql;
    QVariantMap params;
};

// Turns a definition and a request into statements. Pure: a CategoryTree filter needs the IDs of
// its category and the descendants, which the caller reads (ReportRunner does) and hands in by
// filter key.
class ReportQuery {
public:
    using CategoryIds = QMap<QString, QList<int>>;

    ReportQuery(const ReportDefinition& definition, const ReportRequest& request,
                const CategoryIds& categoryIds = {});

    // The conditions of the filters and the approval choice, parameters in params().
    const QString& conditions() const { return conditions_; }
    const QVariantMap& params() const { return params_; }

    // The report's rows in their fixed order (what the page pages through).
    SqlStatement rows() const;
    // One row: COUNT(*) AS XM_ROWS and SUM of every footer-summed column under its own name,
    // over the same filter (no ORDER BY). A computed stock value is summed as SPQTY*SPPRICE,
    // each row's product rounded to 4 decimals first (as the rows show it).
    SqlStatement totals() const;

    // The category ID of a box text: "12)饮料" or "12" gives 12; nullopt for anything else.
    static std::optional<int> CategoryIdOf(const QString& text);
    // A result column as a quoted identifier of the derived table R: plain names upper-cased
    // ("SpQty" -> R."SPQTY"), others (Chinese aliases) as written.
    static QString QuotedColumn(const QString& field);

private:
    void addFilter(const ReportFilter& filter, const FilterValue& value, const CategoryIds& categoryIds);
    QString bindValue(const QVariant& value);
    QString body() const;

    ReportDefinition definition_;
    QString conditions_;
    QVariantMap params_;
    int next_ = 0;
};

}  // namespace report
