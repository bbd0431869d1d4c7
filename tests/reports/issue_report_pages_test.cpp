// The issue statistics pages over the issue fixture, headless: the preset box, the chart of the
// whole result, paging, the approval box, captions from display names, the unit totals' approval
// choice and what the bill statistics print.

#include "reports/issue_report_pages.h"

#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "framework/data_grid.h"
#include "framework/paging_bar.h"
#include "framework/widget_test_support.h"
#include "issue_fixture.h"
#include "printing/print_output.h"
#include "printing/rules/bill_print_job.h"
#include "printing/rules/report/rendered_document.h"
#include "printing/rules/shipped_report_templates.h"
#include "reports/report_chart_pane.h"
#include "reports/report_filter_row.h"

namespace {

QStringList column(const DataSet& set, const char* field) {
    QStringList values;
    // Same as the bill pages' helper, but the field name is read as Latin-1.
    for (int r = 0; r < set.rowCount(); ++r) values << set.displayText(r, QLatin1String(field));
    return values;
}

// Both dates are set before the click, so the run uses the new period; setting the dates alone
// runs nothing.
void showPeriod(TfrmReportPage& page, const QDate& begin, const QDate& end) {
    page.dDate1->setDate(begin);
    page.dDate2->setDate(end);
    page.btnCount->click();
}

// The bars the chart draws: "label: v1 v2 ..." per bar set.
QStringList bars(const ReportChartPane& pane) {
    // With no bar series the result is an empty list, so a pane that drew no bars compares as
    // empty; QString::number prints 31.0 as "31".
    QStringList sets;
    if (!pane.barSeries()) return sets;
    for (QBarSet* set : pane.barSeries()->barSets()) {
        QStringList values;
        for (int i = 0; i < set->count(); ++i) values << QString::number(set->at(i));
        sets << set->label() + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    return sets;
}

// Reports no installed printers and fails every preview and print, so a print job can be built and
// rendered with no device behind it.
class NoPrinter : public PrintOutput {
public:
    QStringList installedPrinters() override { return {}; }
    bool preview(const RenderedDocument&, const QString&) override { return false; }
    bool print(const RenderedDocument&, const QString&, bool) override { return false; }
};

}  // namespace

class IssueReportPagesTest : public IssueFixture {
protected:
    void SetUp() override {
        // The widget application is made before the issue fixture fills the data.
        widgetTestApp();
        IssueFixture::SetUp();
    }
    void TearDown() override {
        IssueFixture::TearDown();
    }
};

TEST_F(IssueReportPagesTest, MonthlyPagePresetsSetTheDatesOnly) {
    // Picking a preset moves only the two dates; the row count taken before shows that no run
    // followed.
    TfrmMonthSale page(*dm_);
    page.ensureCreated();
    ASSERT_NE(page.cbbPreset, nullptr);
    EXPECT_EQ(page.cbbPreset->objectName(), QStringLiteral("cbbMonth"));
    EXPECT_EQ(page.lbPreset->text(), QStringLiteral("月份选择"));
    EXPECT_EQ(page.cbbPreset->currentText(), QStringLiteral("本月"));
    EXPECT_FALSE(page.cbbPreset->isEditable());
    EXPECT_EQ(page.Label1->text(), QStringLiteral("开始日期"));

    // 上月 from January steps into December of the year before, 下月 back again.
    page.dDate1->setDate(QDate(2024, 1, 1));
    page.dDate2->setDate(QDate(2024, 1, 31));
    const int rowsBefore = page.mainData().rowCount();
    // From January 2024, 上月 steps back to 2023-12-01 through 2023-12-31, and 下月 returns to January
    // 2024.
    page.PresetChange(QStringLiteral("上月"));
    EXPECT_EQ(page.dDate1->date(), QDate(2023, 12, 1));
    EXPECT_EQ(page.dDate2->date(), QDate(2023, 12, 31));
    page.PresetChange(QStringLiteral("下月"));
    EXPECT_EQ(page.dDate1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(page.dDate2->date(), QDate(2024, 1, 31));
    EXPECT_EQ(page.mainData().rowCount(), rowsBefore);  // nothing ran

    // 今年 depends on the day the test runs, so the expected dates are built from the current year.
    const QDate today = QDate::currentDate();
    page.PresetChange(QStringLiteral("今年"));
    EXPECT_EQ(page.dDate1->date(), QDate(today.year(), 1, 1));
    EXPECT_EQ(page.dDate2->date(), QDate(today.year(), 12, 31));
}

TEST_F(IssueReportPagesTest, ChartShowsTheWholeResultWhileTheGridPages) {
    // A page size of 2 puts the 4 March and April rows on two pages.
    session_.iPageSize = 2;
    TfrmMonthSale page(*dm_);
    page.ensureCreated();
    ASSERT_NE(page.pnlChart, nullptr);
    ASSERT_NE(page.btnChart, nullptr);
    showPeriod(page, QDate(2024, 3, 1), QDate(2024, 4, 30));

    // The first page holds two of the 4 rows, but the result total 41.00 and the chart cover all
    // four: 31 for 2024-03 plus 10 for 2024-04.
    EXPECT_EQ(column(page.mainData(), "SPNAME"), (QStringList{"可乐", "可乐(新)"}));
    EXPECT_EQ(page.DBGrid->resultTotalsLabel(), QStringLiteral("全部合计（共4条）"));
    EXPECT_EQ(page.DBGrid->resultTotalText(QStringLiteral("SPMONEY")), QStringLiteral("41.00"));
    EXPECT_EQ(page.pnlChart->categories(), (QStringList{"2024-03", "2024-04"}));
    EXPECT_EQ(bars(*page.pnlChart), QStringList{"商品总金额: 31 10"});

    // The next page continues where the first ended; totals and chart stay those of the whole result.
    page.pnlPage->btnNextPage->click();
    EXPECT_EQ(column(page.mainData(), "SPNAME"), (QStringList{"雪碧", "矿泉水"}));
    EXPECT_EQ(page.DBGrid->resultTotalText(QStringLiteral("SPMONEY")), QStringLiteral("41.00"));
    EXPECT_EQ(bars(*page.pnlChart), QStringList{"商品总金额: 31 10"});

    // Hidden, the chart is not drawn; shown again, it follows the filters of the last run.
    page.btnChart->click();
    EXPECT_TRUE(page.pnlChart->isHidden());
    ReportFilterRow* code = page.filterRow(QStringLiteral("btnSpCode"));
    code->setChecked(true);
    code->setText(QStringLiteral("S003"));
    page.btnCount->click();
    EXPECT_EQ(bars(*page.pnlChart), QStringList{"商品总金额: 31 10"});
    page.btnChart->click();
    EXPECT_FALSE(page.pnlChart->isHidden());
    EXPECT_EQ(page.pnlChart->categories(), QStringList{"2024-04"});
    EXPECT_EQ(bars(*page.pnlChart), QStringList{"商品总金额: 10"});

    // "保存图片" writes a PNG picture where the operator chose.
    QTemporaryDir dir;
    // The save prompt is answered with a path that has no suffix; the picture is expected at the
    // same path with .png added, and a prompt names that file.
    prompts_.answerSaveFile(dir.filePath(QStringLiteral("出库统计")));
    // The pane is given a size before saving, so the picture has an area of 600 by 400.
    page.pnlChart->resize(600, 400);
    page.pnlChart->btnSavePicture->click();
    const QString file = dir.filePath(QStringLiteral("出库统计.png"));
    EXPECT_FALSE(QImage(file, "PNG").isNull());
    EXPECT_TRUE(prompts_.texts().contains(QStringLiteral("图片已保存到：") + file))
        << prompts_.transcript().join('\n').toStdString();
}

TEST_F(IssueReportPagesTest, YearlyBillPageOpensOnTheYearAndChartsThreeAmounts) {
    TfrmYearSaleBill page(*dm_);
    page.ensureCreated();
    // The yearly bill page opens on the current year; 近3年 moves the start two years back, so 2024
    // gives 2022-01-01.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(page.dDate1->date(), QDate(year, 1, 1));
    EXPECT_EQ(page.dDate2->date(), QDate(year, 12, 31));
    EXPECT_EQ(page.cbbPreset->objectName(), QStringLiteral("cbbYear"));
    EXPECT_EQ(page.cbbPreset->currentText(), QStringLiteral("今年"));
    page.PresetChange(QStringLiteral("近3年"));
    EXPECT_EQ(page.dDate1->date(), QDate(year - 2, 1, 1));

    // Over 2022 to 2024 the rows are the years 2022 and 2024; for 2024 the bill money is
    // 12+3+10+6+10 = 41, receivable 12+3+9+5+10 = 39 and received 12+3+0+0+10 = 25, while 2022 has
    // 4 in each.
    showPeriod(page, QDate(2022, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(column(page.mainData(), "DDATE"), (QStringList{"2022", "2024"}));
    EXPECT_EQ(bars(*page.pnlChart),
              (QStringList{"单据总金额: 4 41", "应收总金额: 4 39", "已收总金额: 4 25"}));
    // The unit and handler boxes block typing on this page.
    EXPECT_FALSE(page.filterRow(QStringLiteral("btnUnit"))->box()->isEditable());
    EXPECT_FALSE(page.filterRow(QStringLiteral("btnSh"))->box()->isEditable());
}

TEST_F(IssueReportPagesTest, OnlyTheTwoApprovalEntriesNarrowTheDailyBillPage) {
    TfrmDaySaleBill page(*dm_);
    page.ensureCreated();
    // The daily bill page has no chart pane at all.
    EXPECT_EQ(page.pnlChart, nullptr);
    ReportFilterRow* state = page.filterRow(QStringLiteral("btnSh"));
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->box()->isEditable());  // typing is allowed here
    // The editable approval box offers two entries, and only an exact entry narrows: 已审核 gives the
    // approved 15.00 (12+3) and 6.00, 未审核 the 10.00 bill; 已审, the caption and empty text leave
    // 25.00 and 6.00.
    EXPECT_EQ(state->box()->count(), 2);
    const struct {
        const char* text;
        QStringList money;
    } cases[] = {
        {"已审核", {"15.00", "6.00"}},   {"未审核", {"10.00"}},   {"已审", {"25.00", "6.00"}},
        {"审核状态", {"25.00", "6.00"}}, {"", {"25.00", "6.00"}},
    };
    state->setChecked(true);
    for (const auto& c : cases) {
        state->setText(QString::fromUtf8(c.text));
        page.dDate1->setDate(QDate(2024, 3, 1));
        page.dDate2->setDate(QDate(2024, 3, 31));
        page.btnCount->click();
        EXPECT_EQ(column(page.mainData(), "BILLMONEY"), c.money) << c.text;
    }
    // Not even unknown approval text raises a prompt.
    EXPECT_TRUE(prompts_.calls().isEmpty()) << prompts_.transcript().join('\n').toStdString();
}

TEST_F(IssueReportPagesTest, CaptionsFollowTheStoredDisplayNamesWhereThePageTakesThem) {
    const struct {
        const char* table;
        const char* field;
        const char* flag;
        const char* name;
    } names[] = {
        {"BUSBILL", "CUSNAME", "SXCH", "购货单位"},
        {"BUSBILL", "BILLMAN", "CKJH", "仓管员"},  // a receipt bill's name: not taken
        {"ZLSPINFO", "SPNAME", "", "品名"},
    };
    // Three display names are stored: one under the issue flag SXCH, one under the receipt flag
    // CKJH and one for a goods field with an empty flag.
    for (const auto& n : names)
        dm_->execute(
            QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) VALUES "
                           "(:t, :f, :g, :n)"),
            {{QStringLiteral("t"), QString::fromLatin1(n.table)},
             {QStringLiteral("f"), QString::fromLatin1(n.field)},
             {QStringLiteral("g"), QString::fromLatin1(n.flag)},
             {QStringLiteral("n"), QString::fromUtf8(n.name)}});
    // The field titles are reloaded from the table, so pages created after this line see the new
    // names.
    dm_->fieldTitles().setRows(dm_->query(QStringLiteral("SELECT * FROM SYSFIELDINFO")));

    // A page without the asked filter row yields "(none)", so a missing row fails with its own
    // text instead of crashing.
    auto caption = [](TfrmReportPage& page, const char* key) {
        page.ensureCreated();
        ReportFilterRow* row = page.filterRow(QString::fromLatin1(key));
        return row ? row->checkBox()->text() : QStringLiteral("(none)");
    };
    TfrmDaySale goods(*dm_);
    EXPECT_EQ(caption(goods, "btnUnit"), QStringLiteral("购货单位"));
    // The CKJH name 仓管员 is not taken, so the handler row keeps 经手人.
    EXPECT_EQ(caption(goods, "btnMan"), QStringLiteral("经手人"));
    EXPECT_EQ(caption(goods, "btnShType"), QStringLiteral("送货方式"));
    EXPECT_EQ(caption(goods, "btnSpName"), QStringLiteral("品名"));
    EXPECT_EQ(goods.DBGrid->columnTitle(QStringLiteral("SPNAME")), QStringLiteral("品名"));
    TfrmDaySaleBill dailyBills(*dm_);
    EXPECT_EQ(caption(dailyBills, "btnUnit"), QStringLiteral("购货单位"));
    TfrmMonthSaleBill monthlyBills(*dm_);
    // The monthly bill page does not take the stored name and keeps 客户名称.
    EXPECT_EQ(caption(monthlyBills, "btnUnit"), QStringLiteral("客户名称"));
}

TEST_F(IssueReportPagesTest, UnitTotalsRerunOnEachApprovalChoice) {
    TfrmKhSum page(*dm_);
    page.ensureCreated();
    EXPECT_TRUE(page.btnView->isHidden());
    EXPECT_FALSE(page.btnPrint->isHidden());
    // In March 2024 the unit totals hold two units, 客户乙 and 丙商店.
    showPeriod(page, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(column(page.mainData(), "CUSNAME"), (QStringList{"客户乙", "丙商店"}));
    // RadioButton2 reruns at once and leaves one row of 10.00, with no click on the count button.
    page.RadioButton2->click();
    EXPECT_EQ(column(page.mainData(), "BILLMONEY"), QStringList{"10.00"});
    page.RadioButton3->click();
    // RadioButton3 reruns again; the quantity footer is 4+1+5+2 = 12.00 over the four March bills.
    EXPECT_EQ(page.DBGrid->footerText(QStringLiteral("BILLQTY")), QStringLiteral("12.00"));
}

TEST_F(IssueReportPagesTest, BillStatisticsPrintTheirOwnRowsWhileTheGoodsListStaysFirst) {
    TfrmDaySaleBill page(*dm_);
    page.ensureCreated();
    showPeriod(page, QDate(2024, 3, 1), QDate(2024, 3, 31));
    NoPrinter output;
    // The job takes the page's print kind, its data as both data sets, the NoPrinter output and
    // the page's period.
    auto job = BillPrintJob::forData(*dm_, *page.definition().printKind, page.mainData(), page.mainData(),
                                     output, page.dDate1->date(), page.dDate2->date());
    ASSERT_TRUE(job->service().load());
    // Right after loading, the selected template is still the goods page's list, so the page's own
    // template has to be selected by name.
    EXPECT_EQ(job->service().selectedName(),
              QStringLiteral("日出库统计表（列表）"));  // the goods page's print
    ASSERT_TRUE(job->service().selectName(page.definition().printTemplate));
    // The rendered texts carry the title, the period line, the two March days with 25.00 and 6.00,
    // the total 31.00, the received total 15.00 (12+3) and the row count 共2条记录.
    const QStringList texts = job->service().renderSelected().texts();
    for (const char* t :
         {"每日送货统计表", "期间：2024-03-01 至 2024-03-31", "日期", "单据总金额", "已收总金额",
          "2024-03-15", "25.00", "2024-03-31", "6.00", "合计", "31.00", "15.00", "共2条记录"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}
