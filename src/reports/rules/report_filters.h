#pragma once

#include <QString>

#include "reports/rules/report_definition.h"

// Builders of the filter rows most reports share, so that a definition reads like its table.
namespace report::filters {

// A goods box (goods picker, typing allowed) whose check box shows the display name of a ZLSPINFO
// field: key "btnSpCode", box "cbbSpCode", pickField/captionField "SPCODE".
ReportFilter Goods(const QString& key, const QString& box, const QString& field, const QString& caption,
                   const QString& column, bool trimmed = true);
// The six goods boxes in the usual order code, name, specification, colour, brand, barcode, each
// comparing column prefix + field ("T." + "SpCode"), trimmed unless said otherwise.
QList<ReportFilter> GoodsSix(const QString& columnPrefix, bool colourTrimmed = true);
// The warehouse list (typing blocked).
ReportFilter Warehouse(const QString& key, const QString& box, const QString& caption, const QString& column,
                       bool trimmed);
ReportFilter Employee(const QString& key, const QString& box, const QString& caption, const QString& column,
                      bool trimmed);
ReportFilter TradingUnit(const QString& key, const QString& box, const QString& caption,
                         const QString& column, bool trimmed);
// A program option that adds a fixed condition when its value is "1".
ReportFilter Flag(const QString& key, const QString& caption, const QString& condition);

}  // namespace report::filters
