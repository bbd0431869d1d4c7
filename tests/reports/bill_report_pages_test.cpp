// The bill and money report pages over the bill fixture, headless: the menu and home-page entries,
// captions from display names, View opening the bill read-only, the grouping choice of the
// statistics, paging with whole-result totals, printing and the category picker.

#include "reports/bill_report_pages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/home_page.h"
#include "app/main_window_test_support.h"
#include "bill_report_fixture.h"
#include "bills/issue_bill_editor.h"
#include "bills/receipt_bill_editor.h"
#include "framework/data_grid.h"
#include "framework/paging_bar.h"
#include "framework/widget_test_support.h"
#include "printing/bill_report_dialog.h"
#include "reports/report_filter_row.h"

namespace {

// Collects the display text of one field for every row of the data set, in row order, so a whole
// column can be compared with one expected list; an empty set gives an empty list.
QStringList column(const DataSet& set, const char* field) {
    QStringList values;
    for (int r = 0; r < set.rowCount(); ++r) values << set.displayText(r, QString::fromUtf8(field));
    return values;
}

// Sets the period to the whole of May 2024 and only then runs the report through the count button,
// so every test that starts here compares against the same May result.
void showMay(TfrmReportPage& page) {
    page.dDate1->setDate(QDate(2024, 5, 1));
    page.dDate2->setDate(QDate(2024, 5, 31));
    page.btnCount->click();
}

// Answers the pickers of the filter rows: the text for a box kind, nothing for the others.
void answerPicker(report::FilterBox box, const QString& text) {
    // The chooser is set through the class, not on one row, so it stays in force after the test
    // unless TearDown clears it.
    ReportFilterRow::setChooser(
        [box, text](const report::ReportFilter& f, QWidget*) -> std::optional<QString> {
            // Only a filter row whose box kind matches gets the text; the picker of every other
            // row answers nullopt, that is, no choice.
            return f.box == box ? std::optional<QString>(text) : std::nullopt;
        });
}

}  // namespace

class BillReportPagesTest : public BillReportFixture {
protected:
    void SetUp() override {
        // The widget application is made before the fixture's own SetUp, so it is there before
        // anything of the fixture runs.
        widgetTestApp();
        BillReportFixture::SetUp();
    }
    void TearDown() override {
        // Clears any picker answer a test installed with answerPicker, so it cannot answer the
        // pickers of later tests.
        ReportFilterRow::setChooser({});
        BillReportFixture::TearDown();
    }
};

// Each page is opened twice, first from its menu entry and then, after closing, from its row in
// the home page's report list; both ways must end on a report page with the same caption.
TEST_F(BillReportPagesTest, MenuEntriesAndHomePageRowsOpenTheRealPages) {
    ScriptedMainWindow main(session_, dm_.get());
    const struct {
        const char* entry;
        int homeRow;  // the row of the home page's report list
        const char* caption;
    } cases[] = {{"mmCKJHDetail", 0, "入库单明细表"}, {"mmSXCHDetail", 1, "出库单明细表"},
                 {"mmCKCount", 2, "入库单统计表"},    {"mmXSCount", 3, "出库单统计报表"},
                 {"mmSpLR", 4, "商品利润明细"},       {"mmBillLR", 5, "整张出库单利润统计"},
                 {"mmYs", 11, "应收款统计"},          {"mmYf", 12, "应付款统计"}};
    for (const auto& c : cases) {
        QWidget* page = main.openMenuPage(QString::fromLatin1(c.entry));
        ASSERT_NE(qobject_cast<TfrmReportPage*>(page), nullptr) << c.entry;
        EXPECT_EQ(page->windowTitle(), QString::fromUtf8(c.caption));
        page->close();
        ScriptedMainWindow::settle();
        main.homePage()->reportRowClicked(c.homeRow);
        EXPECT_EQ(main.activeTab(), QString::fromUtf8(c.caption));
        // A tab caption alone could belong to some other widget, so the main window's children are
        // searched for a report page that carries the caption.
        bool real = false;
        for (TfrmReportPage* p : main.findChildren<TfrmReportPage*>())
            real = real || p->windowTitle() == QString::fromUtf8(c.caption);
        EXPECT_TRUE(real) << c.entry;
    }
    // Any prompt during the eight openings fails the test, and the transcript is printed with the
    // failure.
    EXPECT_TRUE(prompts_.transcript().isEmpty()) << prompts_.transcript().join('\n').toStdString();
}

TEST_F(BillReportPagesTest, LineDetailTakesDisplayNamesAndViewOpensTheRowsBillReadOnly) {
    TfrmSXCHDetail page(*dm_);
    page.ensureCreated();
    // The issue line detail shows View but hides Print.
    EXPECT_FALSE(page.btnView->isHidden());
    EXPECT_TRUE(page.btnPrint->isHidden());
    EXPECT_EQ(page.filterRow(QStringLiteral("btnUnit"))->checkBox()->text(), QStringLiteral("客户名称"));
    EXPECT_EQ(page.filterRow(QStringLiteral("btnShType"))->checkBox()->text(), QStringLiteral("送货方式"));
    EXPECT_EQ(page.filterRow(QStringLiteral("btnSpName"))->checkBox()->text(), QStringLiteral("品名"));
    // Goods fields first, then the issue pages' names of the bill fields, which win.
    EXPECT_EQ(page.DBGrid->columnTitle(QStringLiteral("SPCODE")), QStringLiteral("货号"));
    EXPECT_EQ(page.DBGrid->columnTitle(QStringLiteral("SPNAME")), QStringLiteral("品名"));
    ASSERT_NE(page.lbNote, nullptr);
    EXPECT_TRUE(page.lbNote->text().contains(QStringLiteral("已删除的商品")));

    // After the May run, data row 2 is the issue bill CK.20240510-00001 and the SPMONEY footer
    // adds up to 68.50.
    showMay(page);
    ASSERT_EQ(column(page.mainData(), "BILLCODE").value(2), QStringLiteral("CK.20240510-00001"));
    EXPECT_EQ(page.DBGrid->footerText(QStringLiteral("SPMONEY")), QStringLiteral("68.50"));
    // Makes row 2 current, so View acts on that bill and not on the first row.
    page.DBGrid->setCurrentDataRow(2);
    QString opened;
    // The code is recorded only when the editor came up in view mode, so an editable opening
    // leaves it empty and the check below fails; the editor is rejected either way so the modal
    // loop ends.
    whenModal<TfrmSXCHBill>([&opened](TfrmSXCHBill* editor) {
        if (editor->document().mode() == TOpType::otView) opened = editor->document().header.code;
        editor->reject();
    });
    page.btnView->click();
    EXPECT_EQ(opened, QStringLiteral("CK.20240510-00001"));

    // A January 2023 run returns no rows; clicking View and calling ViewRecord then each give one
    // warning, in this order, and nothing opens.
    page.dDate1->setDate(QDate(2023, 1, 1));
    page.dDate2->setDate(QDate(2023, 1, 31));
    page.btnCount->click();
    page.btnView->click();
    page.ViewRecord();
    EXPECT_EQ(prompts_.transcript(),
              (QStringList{"系统警告: 没有数据可查看。", "系统警告: 当前没有出库单明细报表。"}));
}

TEST_F(BillReportPagesTest, ReceiptDetailOpensTheReceiptEditorAndTakesTheReceiptNames) {
    TfrmCKJHDetail page(*dm_);
    page.ensureCreated();
    // The receipt page takes the receipt names, so the unit row reads 供应商 and SPCODE is titled
    // 商品代码.
    EXPECT_EQ(page.filterRow(QStringLiteral("btnUnit"))->checkBox()->text(), QStringLiteral("供应商"));
    EXPECT_EQ(page.DBGrid->columnTitle(QStringLiteral("SPCODE")), QStringLiteral("商品代码"));
    showMay(page);
    // RadioButton2 reruns the May result down to the single bill RK.20240528-00001, which View
    // then opens in the receipt editor.
    page.RadioButton2->click();
    ASSERT_EQ(column(page.mainData(), "BILLCODE"), QStringList{"RK.20240528-00001"});
    QString opened;
    whenModal<TfrmCKJHBill>([&opened](TfrmCKJHBill* editor) {
        if (editor->document().mode() == TOpType::otView) opened = editor->document().header.code;
        editor->reject();
    });
    page.btnView->click();
    EXPECT_EQ(opened, QStringLiteral("RK.20240528-00001"));
}

// The statistics page has no View or Print button, and it groups by unit until told otherwise.
TEST_F(BillReportPagesTest, StatisticsGroupingTakesEffectAtTheNextRun) {
    TfrmXSCount page(*dm_);
    page.ensureCreated();
    ASSERT_NE(page.cbbType, nullptr);
    EXPECT_EQ(page.cbbType->objectName(), QStringLiteral("cbbType"));
    EXPECT_EQ(page.cbbType->currentText(), QStringLiteral("按往来单位统计"));
    EXPECT_TRUE(page.btnView->isHidden());
    EXPECT_TRUE(page.btnPrint->isHidden());
    showMay(page);
    EXPECT_EQ(page.mainData().rowCount(), 6);
    EXPECT_EQ(page.DBGrid->footerText(QStringLiteral("出库数量")), QStringLiteral("28.00"));

    // Changing the grouping box alone keeps the earlier result: still 6 rows, and the unit code
    // column still has its title.
    page.cbbType->setCurrentText(QStringLiteral("按商品统计"));
    EXPECT_EQ(page.mainData().rowCount(), 6);
    EXPECT_EQ(page.DBGrid->columnTitle(QStringLiteral("单位编码")), QStringLiteral("单位编码"));

    // Only the next count groups by goods: three rows S001 to S003, the unit code column loses its
    // title, and the totals label counts those 3 rows.
    page.btnCount->click();
    EXPECT_EQ(column(page.mainData(), "商品编码"), (QStringList{"S001", "S002", "S003"}));
    EXPECT_TRUE(page.DBGrid->columnTitle(QStringLiteral("单位编码")).isEmpty());
    EXPECT_EQ(page.DBGrid->footerText(QStringLiteral("出库金额")), QStringLiteral("68.50"));
    EXPECT_EQ(page.DBGrid->resultTotalsLabel(), QStringLiteral("全部合计（共3条）"));
    // The unapproved bill joins under "统计全部单据".
    page.RadioButton3->click();
    // With all bills counted, the quantity column reads 15, 10 and 6.
    EXPECT_EQ(column(page.mainData(), "出库数量"), (QStringList{"15.00", "10.00", "6.00"}));
}

TEST_F(BillReportPagesTest, ReceivablesPageThroughTheUnitsAndPrintTheirTemplate) {
    // A page size of 2 splits the receivables units over pages, so page footers and whole-result
    // totals differ.
    session_.iPageSize = 2;
    TfrmYsGetCount page(*dm_);
    page.ensureCreated();
    EXPECT_TRUE(page.btnView->isHidden());
    EXPECT_FALSE(page.btnPrint->isHidden());
    ASSERT_NE(page.lbNote, nullptr);
    EXPECT_EQ(page.lbNote->text(), QStringLiteral("提醒：未审核单据不在统计范围内"));
    // The unit box is not editable here, so a unit can only be picked.
    EXPECT_FALSE(page.filterRow(QStringLiteral("btnUnit"))->box()->isEditable());
    EXPECT_EQ(page.DBGrid->columnTitle(QStringLiteral("CUSNAME")), QStringLiteral("客户名称"));
    EXPECT_EQ(page.DBGrid->columnTitle(QStringLiteral("NOGETMONEY")), QStringLiteral("未收总金额"));

    showMay(page);
    EXPECT_EQ(column(page.mainData(), "CUSCODE"), (QStringList{"", "K001"}));
    // On the first page, with units "" and K001, the footer is 4.00 while the whole-result total
    // is 31.00; the second page's 27.00 plus these 4.00 make the same 31.00.
    EXPECT_EQ(page.DBGrid->footerText(QStringLiteral("NOGETMONEY")), QStringLiteral("4.00"));
    EXPECT_EQ(page.DBGrid->resultTotalText(QStringLiteral("NOGETMONEY")), QStringLiteral("31.00"));
    page.pnlPage->btnNextPage->click();
    EXPECT_EQ(column(page.mainData(), "CUSCODE"), (QStringList{"K002", "K003"}));
    EXPECT_EQ(page.DBGrid->footerText(QStringLiteral("NOGETMONEY")), QStringLiteral("27.00"));
    EXPECT_EQ(page.DBGrid->resultTotalText(QStringLiteral("NOGETMONEY")), QStringLiteral("31.00"));

    QStringList templates;
    // Every cell of every table in the print dialog is collected, so the check holds whichever
    // table or column lists the templates; the dialog is rejected so nothing is printed.
    whenModal<TfrmBillReport>([&templates](TfrmBillReport* dialog) {
        for (QTableWidget* list : dialog->findChildren<QTableWidget*>())
            for (int r = 0; r < list->rowCount(); ++r)
                for (int c = 0; c < list->columnCount(); ++c)
                    if (list->item(r, c)) templates << list->item(r, c)->text();
        dialog->reject();
    });
    page.btnPrint->click();
    EXPECT_TRUE(templates.contains(QStringLiteral("应收款汇总表（列表）")))
        << templates.join(' ').toStdString();
}

TEST_F(BillReportPagesTest, ProfitCategoryPickerNarrowsAndItsCancelClearsTheBox) {
    TfrmSpLR page(*dm_);
    page.ensureCreated();
    EXPECT_TRUE(page.btnView->isHidden());
    EXPECT_TRUE(page.btnPrint->isHidden());
    EXPECT_EQ(page.filterRow(QStringLiteral("btnSpCode"))->checkBox()->text(), QStringLiteral("商品代码"));
    showMay(page);
    // The goods profit total over May is 28.00, against 29.50 on the whole-bill profit page below.
    EXPECT_EQ(page.DBGrid->resultTotalText(QStringLiteral("MYMONEY")), QStringLiteral("28.00"));

    ReportFilterRow* category = page.filterRow(QStringLiteral("btnClass"));
    ASSERT_NE(category, nullptr);
    // The category box is not editable, so its text only comes from the picker.
    EXPECT_FALSE(category->box()->isEditable());
    // With the row checked, the popup asks the installed picker; the answer 2)碳酸饮料 narrows the
    // next run to the two S002 lines.
    category->setChecked(true);
    answerPicker(report::FilterBox::Category, QStringLiteral("2)碳酸饮料"));
    category->box()->showPopup();
    page.btnCount->click();
    EXPECT_EQ(column(page.mainData(), "SPCODE"), (QStringList{"S002", "S002"}));
    // An empty answer counts as cancel: the box text is cleared, and the next run is back to all 6
    // rows.
    answerPicker(report::FilterBox::Category, QString());
    category->box()->showPopup();
    EXPECT_TRUE(category->text().isEmpty());
    page.btnCount->click();
    EXPECT_EQ(page.mainData().rowCount(), 6);

    TfrmBillLRSum bills(*dm_);
    bills.ensureCreated();
    ASSERT_NE(bills.lbNote, nullptr);
    // The whole-bill profit page explains its figure in the note, which ends with the profit
    // formula.
    EXPECT_TRUE(bills.lbNote->text().endsWith(QStringLiteral("利润=应收金额-成本金额")));
    showMay(bills);
    EXPECT_EQ(bills.DBGrid->resultTotalText(QStringLiteral("MYMONEY")), QStringLiteral("29.50"));
}
