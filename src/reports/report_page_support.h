#pragma once

#include <QVector>

#include "framework/rules/grid_column.h"
#include "reports/rules/report_runner.h"

class DataGrid;
struct SessionState;
class Tdm;

// What the report pages share beside their base: the grid columns of a definition, the display
// formats of the session and the whole-result totals row under the footer.
namespace report_page {

// Gives the grid the report's columns with their captions (display names of the data module when
// one is running), footer sums and colours.
void SetGridColumns(DataGrid* grid, const report::ReportDefinition& report, const Tdm& dm);
report::NumberFormats FormatsOf(const SessionState& session);
// The second footer row "全部合计（共n条）" with the totals of the footer-summed columns, the first row
// headed "本页合计"; totals == nullptr removes it (a failed run).
void ShowResultTotals(DataGrid* grid, const report::ReportDefinition& report,
                      const report::ReportTotals* totals, const report::NumberFormats& formats);
// The text of the label: "全部合计（共12条）".
QString ResultTotalsLabel(qint64 rows);

// Runs a request into set: page 1 of iPageSize rows through the data module, decorated with the
// computed columns and formats, then the whole-result totals into *totals. On failure the set keeps
// its rows, statement and row window (paging goes on with the last good statement) and the error
// text is returned; empty text on success.
QString LoadFirstPage(Tdm& dm, const report::ReportRunner& runner, const report::ReportRequest& request,
                      DataSet& set, report::ReportTotals* totals);

}  // namespace report_page
