#include "reports/report_page.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "access/rights_enforcement.h"
#include "core/date_utils.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/busy_scope.h"
#include "framework/data_grid.h"
#include "framework/rules/error_text.h"
#include "printing/print_launcher.h"
#include "reports/report_filter_row.h"
#include "reports/report_page_support.h"
#include "reports/rules/report_captions.h"
#include "reports/rules/report_catalog.h"

TfrmReportPage::TfrmReportPage(report::ReportDefinition definition, Tdm& dm, QWidget* parent)
    : TfrmBaseQueryLeftManager(parent), dm_(dm), runner_(std::move(definition)) {
    setObjectName(runner_.definition().objectName);
    setWindowTitle(runner_.definition().caption);
    if (!runner_.definition().sharedQuery.isEmpty())
        setMainDataSet(&dm_.sharedQuery(runner_.definition().sharedQuery));
    report_page::SetGridColumns(DBGrid, runner_.definition(), &dm_);
    btnView->hide();
    btnPrint->setVisible(runner_.definition().printKind.has_value());
    buildPanel();
}

TfrmReportPage::~TfrmReportPage() = default;

void TfrmReportPage::setDefinition(report::ReportDefinition definition) {
    runner_ = report::ReportRunner(std::move(definition));
    report_page::SetGridColumns(DBGrid, runner_.definition(), &dm_);
}

void TfrmReportPage::buildPanel() {
    auto* grid = static_cast<QGridLayout*>(tsLeft->layout());
    grid->removeWidget(btnCount);
    grid->setRowStretch(3, 0);
    int row = 2;
    for (const report::ReportFilter& f : runner_.definition().filters) {
        auto* filterRow = new ReportFilterRow(f, &dm_, tsLeft);
        filterRows << filterRow;
        grid->addWidget(filterRow, row++, 0, 1, 2);
    }
    if (runner_.definition().hasApproval()) {
        auto* box = new QGroupBox(QStringLiteral("状态选项"), tsLeft);
        box->setObjectName(QStringLiteral("grpState"));
        auto* boxLayout = new QVBoxLayout(box);
        RadioButton1 = new QRadioButton(report::ApprovalCaption(report::Approval::Approved), box);
        RadioButton2 = new QRadioButton(report::ApprovalCaption(report::Approval::Unapproved), box);
        RadioButton3 = new QRadioButton(report::ApprovalCaption(report::Approval::All), box);
        int n = 1;
        for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) {
            b->setObjectName(QStringLiteral("RadioButton%1").arg(n++));
            boxLayout->addWidget(b);
            connect(b, &QRadioButton::clicked, this, [this] { RefreshRecord(); });
        }
        RadioButton1->setChecked(true);
        grid->addWidget(box, row++, 0, 1, 2);
    }
    grid->addWidget(btnCount, row++, 0, 1, 2);
    if (!runner_.definition().note.isEmpty()) {
        lbNote = new QLabel(runner_.definition().note, tsLeft);
        lbNote->setObjectName(QStringLiteral("lbNote"));
        lbNote->setWordWrap(true);
        lbNote->setStyleSheet(QStringLiteral("color: #b00000;"));
        grid->addWidget(lbNote, row++, 0, 1, 2);
    }
    grid->setRowStretch(row, 1);
}

void TfrmReportPage::applyCaptions() {
    for (ReportFilterRow* r : filterRows) r->setCaption(report::FilterCaption(r->filter(), dm_.fdMemField));
}

void TfrmReportPage::FormCreate() {
    TfrmBaseQueryLeftManager::FormCreate();
    try {
        const QDate today = QDate::currentDate();
        dDate1->setDate(QDate(today.year(), today.month(), 1));
        dDate2->setDate(MonthEnd(today));
        applyCaptions();
        RefreshRecord();
        ModuleIfTrue(dm_, runner_.definition().rightsKey, this);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("初始化失败。") + ErrorText(e));
    }
}

ReportFilterRow* TfrmReportPage::filterRow(const QString& key) const {
    for (ReportFilterRow* r : filterRows)
        if (r->filter().key.compare(key, Qt::CaseInsensitive) == 0) return r;
    return nullptr;
}

report::ReportRequest TfrmReportPage::request() const {
    report::ReportRequest request;
    request.begin = dDate1->date();
    request.end = dDate2->date();
    for (const ReportFilterRow* r : filterRows)
        if (const auto value = r->value()) request.filters.insert(r->filter().key, *value);
    if (RadioButton2 && RadioButton2->isChecked()) request.approval = report::Approval::Unapproved;
    if (RadioButton3 && RadioButton3->isChecked()) request.approval = report::Approval::All;
    return request;
}

void TfrmReportPage::showFailure(const QString& text) {
    const QString message = runner_.definition().errorText + text;
    if (runner_.definition().errorAsWarning)
        ShowWarning(message);
    else
        ShowError(message);
}

void TfrmReportPage::RefreshRecord() {
    const report::ReportRequest wanted = request();
    QString failure;
    {
        BusyScope busy;
        ResetPage();
        failure = report_page::LoadFirstPage(dm_, runner_, wanted, mainData(), &totals_);
    }
    MainDataChanged();
    report_page::ShowResultTotals(DBGrid, runner_.definition(), failure.isEmpty() ? &totals_ : nullptr,
                                  report_page::FormatsOf(dm_.session()));
    if (!failure.isEmpty()) showFailure(failure);
}

void TfrmReportPage::PrintRecord() {
    if (!runner_.definition().printKind) return;
    ShowReport(dm_, *runner_.definition().printKind, mainData(), mainData(), this, dDate1->date(),
               dDate2->date());
}

TfrmInOutSum::TfrmInOutSum(Tdm& dm, QWidget* parent) : TfrmReportPage(report::InOutSumReport(), dm, parent) {}

TfrmInOutDetail::TfrmInOutDetail(Tdm& dm, QWidget* parent)
    : TfrmReportPage(report::InOutDetailReport(), dm, parent) {}

TfrmInOutDetailByUnit::TfrmInOutDetailByUnit(Tdm& dm, QWidget* parent)
    : TfrmReportPage(report::InOutDetailByUnitReport(), dm, parent) {}
