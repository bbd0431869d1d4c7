#pragma once

#include <QList>

#include "reports/rules/report_definition.h"

// Builders of what every report definition starts from: its page and its columns, so that a
// definition reads like the table of its page.
namespace report::build {

// The page a definition belongs to: class, caption, layout and rights names, the data module's
// shared query ("fd" + the class name after "Tfrm"), failure text.
ReportDefinition PageOf(const char* name, const char* caption, const char* rightsKey, const char* errorText);

ReportColumn Column(const char* field, const char* caption, NumberFormat format = NumberFormat::None,
                    bool sum = false, ColumnTone tone = ColumnTone::Plain);

// Codes and names read better a little wider than the grid's default: bill codes, goods and
// trading-unit names get 150 pixels.
void Widen(QList<ReportColumn>& columns);

}  // namespace report::build
