// The column settings of data grids (visibility, titles stored per table, field and page flag)
// and of the bill editors' line grid (hidden columns as width -1, shown again at 70).

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QPushButton>

#include "framework/column_settings_hook.h"
#include "framework/column_settings_page.h"
#include "framework/data_grid.h"
#include "framework/line_grid_column_page.h"
#include "framework/rules/column_settings_rules.h"
#include "framework/rules/field_title_store.h"
#include "framework_db_fixture.h"

namespace {

using column_settings::LineGridRow;

TEST(ColumnSettingsRules, PageFlagAndTableBehindTheGrid) {
    // frmSXCH gives SXCH and FRMckjh gives CKJH, so the prefix is matched in any case and the rest
    // is upper-cased; frmZlSp, frmSXCHDetail and an empty name give no flag.
    for (const auto& [page, flag] : QList<QPair<QString, QString>>{
             {"frmSXCH", "SXCH"}, {"FRMckjh", "CKJH"}, {"frmZlSp", ""}, {"frmSXCHDetail", ""}, {"", ""}})
        EXPECT_EQ(column_settings::pageFlag(page), flag) << page.toStdString();

    // The table after FROM is returned upper-cased, the first one when a join follows; a from
    // inside a quoted literal does not count, a line break after FROM is allowed, and a subquery
    // or empty text gives no table.
    for (const auto& [sql, table] : QList<QPair<QString, QString>>{
             {"select a.* from zlspinfo a left join stockinfo b on a.spcode=b.spcode", "ZLSPINFO"},
             {"SELECT * FROM BUSBILL WHERE NOTE='x from y'", "BUSBILL"},
             {"SELECT 'from here' AS T, SPCODE FROM\n  ZlSpInfo", "ZLSPINFO"},
             {"SELECT * FROM (SELECT 1 FROM RDB$DATABASE)", ""},
             {"", ""}})
        EXPECT_EQ(column_settings::baseTableOf(sql), table) << sql.toStdString();
}

TEST(ColumnSettingsRules, LineGridRowsAndTheWidthsAfterTheChoice) {
    // Column 0 is the row number; column 5 has no title; column 14 (cost) is hidden.
    const QStringList headers = {"序号", "商品编码", "商品名称", "规格", " 单位 ", "", "数量", "备注", "成本"};
    // -1 marks a hidden column.
    const QList<int> widths = {40, 80, 120, -1, 60, 80, 90, -1, -1};
    const QList<LineGridRow> rows = column_settings::lineGridRows(headers, widths);
    QStringList listed;
    // Each row is its title followed by + for shown or - for hidden: the row-number column and the
    // untitled one are left out, and titles are trimmed.
    for (const LineGridRow& r : rows) listed << r.title + (r.shown ? "+" : "-");
    EXPECT_EQ(listed, QStringList({"商品编码+", "商品名称+", "规格-", "单位+", "数量+", "备注-", "成本-"}));

    // The indexes in chosen refer to the listed rows, not to grid columns: row 1 is column 2, row
    // 2 is column 3, row 4 is column 6 and row 5 is column 7.
    QList<LineGridRow> chosen = rows;
    chosen[1].shown = false;  // 商品名称 hidden
    chosen[2].shown = true;   // 规格 shown again
    chosen[4].shown = true;   // 数量 stays at its width
    chosen[5].shown = true;   // 备注 shown again
    // Per column: 商品名称 becomes -1, 规格 and 备注 come back at 70, 数量 keeps 90 since it was shown
    // already, and the untouched columns keep their widths, 成本 staying at -1.
    EXPECT_EQ(column_settings::applyLineGridRows(headers, widths, chosen),
              QList<int>({40, 80, -1, 70, 60, 80, 90, 70, -1}));
}

// A grid over four ZLSPINFO columns with SPDW then hidden and SPKG moved to the front, so the page
// must follow the displayed order and visibility.
class ColumnSettingsPageTest : public FrameworkDbTest {
protected:
    void SetUp() override {
        FrameworkDbTest::SetUp();
        dm_->open(data_, "SELECT SPCODE, SPNAME, SPKG, SPDW FROM ZLSPINFO");
        grid_ = std::make_unique<DataGrid>();
        grid_->setDataSet(&data_);
        grid_->setColumns({{"SPCODE", "商品编码"}, {"SPNAME", "商品名称"}, {"SPKG", "规格"}, {"SPDW", "单位"}});
        grid_->refresh();
        grid_->setColumnShown("SPDW", false);
        grid_->moveColumn("SPKG", 0);
    }

    // Each row as check mark, title and field, with x for checked.
    QStringList listed(const TfrmSetCol& page) const {
        QStringList rows;
        for (int i = 0; i < page.lView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = page.lView->topLevelItem(i);
            rows << QString("%1|%2|%3")
                        .arg(item->checkState(0) == Qt::Checked ? "x" : " ", item->text(0), item->text(1));
        }
        return rows;
    }

    // Rows of SYSFIELDINFO sorted by field and flag, a missing flag shown as empty brackets, for
    // example ZLSPINFO.SPCODE[]=编码.
    QStringList storedTitles() {
        const DataSet rows = dm_->query(
            "SELECT FTABLENAME, FFIELDNAME, COALESCE(FLAG, ''), SHOWNAME FROM SYSFIELDINFO ORDER BY 2, 3");
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << QString("%1.%2[%3]=%4")
                       .arg(rows.value(r, 0).toString().trimmed(), rows.value(r, 1).toString().trimmed(),
                            rows.value(r, 2).toString().trimmed(), rows.value(r, 3).toString().trimmed());
        return out;
    }

    DataSet data_;
    std::unique_ptr<DataGrid> grid_;
};

TEST_F(ColumnSettingsPageTest, ListsTheColumnsInTheOrderShownAndRenamesOnlyOnListPages) {
    TfrmSetCol page(*dm_, grid_.get(), true, "frmZlSp");
    // SPKG comes first as it was moved, and SPDW is unchecked as it is hidden.
    EXPECT_EQ(listed(page), QStringList({"x|规格|SPKG", "x|商品编码|SPCODE", "x|商品名称|SPNAME", " |单位|SPDW"}));
    EXPECT_FALSE(page.btnRename->isHidden());
    // Opened with false, the page hides the rename button.
    TfrmSetCol queryPage(*dm_, grid_.get(), false, "frmSXCHDetail");
    EXPECT_TRUE(queryPage.btnRename->isHidden());

    page.btnNone->click();
    EXPECT_EQ(listed(page).filter(QRegularExpression("^x")).size(), 0);
    page.btnAll->click();
    EXPECT_EQ(listed(page).filter(QRegularExpression("^x")).size(), 4);

    // Renaming needs a selected row; an empty answer keeps the title.
    page.btnRename->click();
    EXPECT_EQ(prompts_.texts(), QStringList({"请选择表格中需要修改的名称。"}));
    page.lView->setCurrentItem(page.lView->topLevelItem(2));
    // Two answers for two clicks: the first is trimmed to 品名, and the second, blank, leaves that
    // title as it is.
    prompts_.answerInput("  品名 ");
    prompts_.answerInput("   ");
    page.btnRename->click();
    page.btnRename->click();
    EXPECT_EQ(page.lView->topLevelItem(2)->text(0), "品名");
    // The prompt offers the current title.
    EXPECT_EQ(prompts_.callsOf(ScriptedPrompter::Kind::Input).at(0).detail, "商品名称");
    EXPECT_EQ(prompts_.callsOf(ScriptedPrompter::Kind::Input).at(0).text, "请输入列名：");
    // Nothing is stored before saving.
    EXPECT_TRUE(storedTitles().isEmpty());
}

TEST_F(ColumnSettingsPageTest, SavingSetsVisibilityAndStoresTitlesUnderThePageFlag) {
    struct Case {
        const char* page;
        QString flag;
    };
    // A title stored before under another flag stays as it was.
    dm_->execute("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) VALUES "
                 "('ZLSPINFO', 'SPNAME', 'CKJH', '入库品名')");
    dm_->fieldTitles().setRows(dm_->query("SELECT * FROM SYSFIELDINFO"));  // as the start loads it
    // Once with no flag and once with SXCH, each time on a fresh page with the same rename and
    // checks.
    for (const Case& c : {Case{"frmZlSp", ""}, Case{"frmSXCH", "SXCH"}}) {
        SCOPED_TRACE(c.page);
        prompts_.clear();
        TfrmSetCol page(*dm_, grid_.get(), true, c.page);
        EXPECT_EQ(page.flag(), c.flag);
        page.lView->topLevelItem(1)->setCheckState(0, Qt::Unchecked);  // SPCODE
        page.lView->topLevelItem(3)->setCheckState(0, Qt::Checked);    // SPDW
        page.lView->setCurrentItem(page.lView->topLevelItem(1));
        prompts_.answerInput("编码");  // renamed and unchecked at once
        page.btnRename->click();
        prompts_.answerYesNo(true);
        page.btnSave->click();
        // Exactly three prompts in this order: the rename input, the confirming question and the
        // success notice.
        EXPECT_EQ(prompts_.texts(), QStringList({"请输入列名：", "确定要设置当前的列参数吗？",
                                                 "设置成功,下次进入该窗口后生效。"}));
        EXPECT_EQ(page.result(), QDialog::Accepted);
        EXPECT_FALSE(grid_->isColumnShown("SPCODE"));
        EXPECT_TRUE(grid_->isColumnShown("SPDW"));
        EXPECT_TRUE(grid_->isColumnShown("SPNAME"));
        // The grid is put back so the next case starts from the same visibility.
        grid_->setColumnShown("SPCODE", true);
        grid_->setColumnShown("SPDW", false);
        // The in-memory copy answers at once, as the next page opened asks it.
        const QString filter = "FTABLENAME='ZLSPINFO'" + (c.flag.isEmpty() ? QString() : " AND FLAG='" + c.flag + "'");
        EXPECT_EQ(dm_->GetFieldTitles(filter).value("SPCODE"), "编码");
    }
    // Every column is stored under each flag with the title the page held, while the CKJH row
    // inserted earlier keeps its own title.
    EXPECT_EQ(storedTitles(), QStringList({"ZLSPINFO.SPCODE[]=编码", "ZLSPINFO.SPCODE[SXCH]=编码",
                                           "ZLSPINFO.SPDW[]=单位", "ZLSPINFO.SPDW[SXCH]=单位",
                                           "ZLSPINFO.SPKG[]=规格", "ZLSPINFO.SPKG[SXCH]=规格",
                                           "ZLSPINFO.SPNAME[]=商品名称", "ZLSPINFO.SPNAME[CKJH]=入库品名",
                                           "ZLSPINFO.SPNAME[SXCH]=商品名称"}));

    // Saving again changes the stored rows instead of adding more.
    TfrmSetCol again(*dm_, grid_.get(), true, "frmSXCH");
    again.lView->setCurrentItem(again.lView->topLevelItem(2));
    prompts_.answerInput("名称");
    again.btnRename->click();
    prompts_.answerYesNo(true);
    again.btnSave->click();
    // Still nine rows, because the existing SXCH row of SPNAME was updated.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSFIELDINFO"), 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSFIELDINFO WHERE SHOWNAME='名称' AND FLAG='SXCH'"), 1);
    EXPECT_EQ(dm_->GetFieldTitles("FTABLENAME='ZLSPINFO' AND FLAG='SXCH'").value("SPNAME"), "名称");
    EXPECT_EQ(dm_->GetFieldTitles("FTABLENAME='ZLSPINFO' AND FLAG='CKJH'").value("SPNAME"), "入库品名");
}

TEST_F(ColumnSettingsPageTest, NoOnSaveOrCloseChangesNothingAndQueryPagesStoreNoTitles) {
    TfrmSetCol page(*dm_, grid_.get(), true, "frmZlSp");
    page.btnNone->click();
    prompts_.answerYesNo(false);
    // No to the question leaves the grid as it was.
    page.btnSave->click();
    EXPECT_TRUE(grid_->isColumnShown("SPCODE"));
    page.btnClose->click();
    // Closing rejects the dialog.
    EXPECT_EQ(page.result(), QDialog::Rejected);

    // A page opened with false still sets visibility when saving, but stores no titles.
    TfrmSetCol report(*dm_, grid_.get(), false, "frmViewStock");
    report.lView->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    prompts_.answerYesNo(true);
    report.btnSave->click();
    EXPECT_FALSE(grid_->isColumnShown("SPKG"));
    EXPECT_TRUE(storedTitles().isEmpty());
    EXPECT_TRUE(prompts_.unexpected().isEmpty());
}

TEST_F(ColumnSettingsPageTest, TheListPagesReachThePageThroughTheHook) {
    QString seen;
    // While a handler is set, ShowColumnSettings hands it the grid, the edit flag and the page
    // name instead of opening the page.
    SetColumnSettingsHandler([&seen](DataGrid*, bool isEdit, const QString& pageName) {
        seen = pageName + (isEdit ? "+" : "-");
    });
    EXPECT_TRUE(ShowColumnSettings(*dm_, grid_.get(), true, "frmZlSp"));
    // Cleared again so that the next call opens the page itself.
    SetColumnSettingsHandler({});
    EXPECT_EQ(seen, "frmZlSp+");
    // A null grid gives false.
    EXPECT_FALSE(ShowColumnSettings(*dm_, nullptr, true, "frmZlSp"));

    // Without a handler the page itself opens modally.
    whenModal<TfrmSetCol>([](TfrmSetCol* page) {
        EXPECT_EQ(page->windowTitle(), "表格列设置");
        page->btnClose->click();
    });
    EXPECT_TRUE(ShowColumnSettings(*dm_, grid_.get(), false, "frmViewStock"));
}

// The line-grid page over a QTableWidget leaves out the first and the untitled columns and starts
// hidden columns unchecked; saving hides unchecked columns and shows checked hidden ones at 70
// pixels.
TEST(LineGridColumnPage, HidesUncheckedColumnsAndShowsCheckedHiddenOnesAt70) {
    widgetTestApp();
    // A local prompter for this test, which has no fixture to provide one.
    ScriptedPrompter prompts;
    ScopedPrompter scope{prompts};
    QTableWidget strGrid(201, 6);
    strGrid.setHorizontalHeaderLabels({"", "商品编码", "商品名称", "", "数量", "成本价"});
    strGrid.setColumnWidth(2, 130);
    strGrid.setColumnWidth(4, 90);
    strGrid.setColumnHidden(5, true);

    TfrmstrGridColSet page(&strGrid);
    // Of the six columns, only 商品编码, 商品名称, 数量 and 成本价 are listed.
    ASSERT_EQ(page.lView->topLevelItemCount(), 4);
    EXPECT_EQ(page.lView->topLevelItem(3)->text(0), "成本价");
    EXPECT_EQ(page.lView->topLevelItem(3)->checkState(0), Qt::Unchecked);
    page.lView->topLevelItem(1)->setCheckState(0, Qt::Unchecked);  // 商品名称
    page.lView->topLevelItem(3)->setCheckState(0, Qt::Checked);    // 成本价
    prompts.answerYesNo(true);
    page.btnSave->click();
    EXPECT_EQ(prompts.texts(), QStringList({"确定要设置当前表格列参数吗？", "设置成功。"}));
    EXPECT_TRUE(strGrid.isColumnHidden(2));
    EXPECT_FALSE(strGrid.isColumnHidden(5));
    EXPECT_EQ(strGrid.columnWidth(5), 70);
    // A column that was shown already keeps its width.
    EXPECT_EQ(strGrid.columnWidth(4), 90);
    EXPECT_EQ(page.result(), QDialog::Accepted);

    // Titles kept in row 0 instead of the header serve as well.
    QTableWidget rowTitles(3, 3);
    rowTitles.setItem(0, 1, new QTableWidgetItem("单价"));
    rowTitles.setItem(0, 2, new QTableWidgetItem("金额"));
    // With an empty header the titles come from row 0, and a column with no cell there gets an
    // empty title.
    EXPECT_EQ(TfrmstrGridColSet::headersOf(&rowTitles), QStringList({"", "单价", "金额"}));
}

}  // namespace
