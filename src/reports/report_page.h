#pragma once

#include <QList>

#include "framework/query_left_manager_page.h"
#include "reports/rules/report_runner.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class QToolButton;
class ReportChartPane;
class ReportFilterRow;
class Tdm;

// A report page with the date panel (TfrmBaseQueryLeftManager) that is a thin view over its
// definition: the left panel holds the preset periods under the dates where the report offers them
// ("月份选择" / "年份选择": choosing one sets the dates only), the variant choice where the report has
// variants (a label and a fixed list named after ReportDefinition::variantKey, read at the next run),
// one ReportFilterRow per filter, the approval choice "状态选项" where the report has one (each radio
// button re-runs it) and the report's note. RefreshRecord runs the first page through the data
// module's paging and the whole-result totals, shown as a second footer row "全部合计"; the pager
// moves through the rest; a report with fitColumns has its columns fitted to their content after
// every load. A report with a chart shows it under the grid (toolbar button "图表" hides and shows
// it), drawn from the whole result of each run. Print hands the loaded rows and the period to the
// print page when the report has a print kind (else the button is hidden), starting on the report's
// own template when it names one; View is hidden.
//
// A report page is its definition plus, where it needs them, overrides:
//   class TfrmInOutSum : public TfrmReportPage {
//   public:
//       explicit TfrmInOutSum(Tdm& dm, QWidget* parent = nullptr)
//           : TfrmReportPage(report::InOutSumReport(), dm, parent) {}
//   };
// A page that opens a bill on View shows btnView and overrides ViewRecord.
class TfrmReportPage : public TfrmBaseQueryLeftManager {
    Q_OBJECT
public:
    TfrmReportPage(report::ReportDefinition definition, Tdm& dm, QWidget* parent = nullptr);
    ~TfrmReportPage() override;

    // The definition of the last run (for a report with variants: of the variant it ran).
    const report::ReportDefinition& definition() const { return runner_.definition(); }
    // Replaces the definition (columns and statement); the filter rows stay as built.
    void setDefinition(report::ReportDefinition definition);

    // What the panel says now: period, ticked filters, approval choice.
    report::ReportRequest request() const;

    void RefreshRecord() override;
    void PrintRecord() override;

    // The row of a filter key, nullptr when the report has none.
    ReportFilterRow* filterRow(const QString& key) const;
    // The whole-result totals of the last successful run (rows 0 before any).
    const report::ReportTotals& resultTotals() const { return totals_; }

    QList<ReportFilterRow*> filterRows;
    QRadioButton* RadioButton1 = nullptr;  // "统计已审核单据"
    QRadioButton* RadioButton2 = nullptr;  // "统计未审核单据"
    QRadioButton* RadioButton3 = nullptr;  // "统计全部单据"
    QLabel* lbNote = nullptr;
    QComboBox* cbbType = nullptr;  // the variant choice (its object name is the report's variantKey)
    QLabel* lbPreset = nullptr;       // "月份选择" / "年份选择"
    QComboBox* cbbPreset = nullptr;   // cbbMonth / cbbYear
    QToolButton* btnChart = nullptr;  // "图表", checked while the chart shows
    ReportChartPane* pnlChart = nullptr;

    // cbbMonthChange / cbbYearChange: the dates of the chosen preset (today's date and the end
    // date shown now decide them).
    void PresetChange(const QString& name);

protected:
    void FormCreate() override;

private:
    void buildPanel();
    void buildPresets(QGridLayout* grid, int row);
    void buildChart();
    void applyCaptions();
    void showFailure(const QString& text);
    void fitColumns();
    // Draws the chart of the request from the whole result (when it shows).
    void refreshChart();

    const report::ReportDefinition base_;  // as given, with its variants
    report::ReportRunner runner_;
    QString variant_;  // the variant runner_ runs
    report::ReportTotals totals_;
    report::ReportRequest chartRequest_;  // the request of the last successful run
};

// The pages of this file's reports.
class TfrmInOutSum : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmInOutSum(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmInOutDetail : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmInOutDetail(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmInOutDetailByUnit : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmInOutDetailByUnit(Tdm& dm, QWidget* parent = nullptr);
};
