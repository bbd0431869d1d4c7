#pragma once

#include <QList>

#include "framework/query_left_manager_page.h"
#include "reports/rules/report_runner.h"

class QLabel;
class QRadioButton;
class ReportFilterRow;
class Tdm;

// A report page with the date panel (TfrmBaseQueryLeftManager) that is a thin view over its
// definition: the left panel holds one ReportFilterRow per filter, the approval choice "状态选项"
// where the report has one (each radio button re-runs it) and the report's note. RefreshRecord runs
// the first page through the data module's paging and the whole-result totals, shown as a second
// footer row "全部合计"; the pager moves through the rest. Print hands the loaded rows and the period
// to the print page when the report has a print kind (else the button is hidden); View is hidden.
//
// A report page is its definition plus, where it needs them, overrides:
//   class TfrmInOutSum : public TfrmReportPage {
//   public:
//       explicit TfrmInOutSum(Tdm& dm, QWidget* parent = nullptr)
//           : TfrmReportPage(report::InOutSumReport(), dm, parent) {}
//   };
// A page whose statement depends on more than filters (a grouping choice) calls setDefinition()
// before RefreshRecord; a page that opens a bill on View shows btnView and overrides ViewRecord.
class TfrmReportPage : public TfrmBaseQueryLeftManager {
    Q_OBJECT
public:
    TfrmReportPage(report::ReportDefinition definition, Tdm& dm, QWidget* parent = nullptr);
    ~TfrmReportPage() override;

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

protected:
    void FormCreate() override;
    Tdm& dataModule() const { return dm_; }

private:
    void buildPanel();
    void applyCaptions();
    void showFailure(const QString& text);

    Tdm& dm_;
    report::ReportRunner runner_;
    report::ReportTotals totals_;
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
