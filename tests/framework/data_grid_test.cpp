// The data grid over a DataSet: footer sums, sorting the loaded rows with marks and current row
// following, the stored layout per page, row colours.

#include "framework/data_grid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>

#include "core/decimal.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "framework/rules/row_colors.h"
#include "widget_test_support.h"

namespace {

// Wraps a parsed Decimal in a QVariant so rows hold the decimal type rather than a double; the
// parse result is dereferenced directly, so only literal decimal text is passed in.
QVariant dec(const char* text) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text))); }

// Goods-like rows: code, name, quantity (integer), money (decimal, "0.00"), state.
DataSet sampleRows() {
    // Rows are out of code order (S00003, S00001, S00002), so sorting by SPCODE moves every row.
    // Row 0 holds 1.005, on the rounding boundary of the 0.00 format. Row 2 is NULL apart from
    // code and name, for the empty-cell, sum and sort-order cases.
    DataSet set;
    set.addColumn(QStringLiteral("SPCODE"), FieldType::String);
    set.addColumn(QStringLiteral("SPNAME"), FieldType::String);
    set.addColumn(QStringLiteral("QTY"), FieldType::Integer);
    set.addColumn(QStringLiteral("MONEY"), FieldType::Decimal);
    set.addColumn(QStringLiteral("ISSH"), FieldType::Boolean);
    set.setDisplayFormat(QStringLiteral("MONEY"), QStringLiteral("0.00"));
    set.appendRow(QVariantList{QStringLiteral("S00003"), QStringLiteral("丙"), 4, dec("1.005"), true});
    set.appendRow(QVariantList{QStringLiteral("S00001"), QStringLiteral("甲"), 3, dec("2.5"), false});
    set.appendRow(
        QVariantList{QStringLiteral("S00002"), QStringLiteral("乙"), QVariant(), QVariant(), QVariant()});
    set.setCurrentRow(0);
    return set;
}

class DataGridTest : public ::testing::Test {
protected:
    // widgetTestApp is called before the DataGrid is built, because Qt widgets need an application
    // object to exist first. Each test gets fresh rows and a fresh grid.
    void SetUp() override {
        widgetTestApp();
        data_ = sampleRows();
        grid_ = std::make_unique<DataGrid>();
        // The grid gets the address of data_. Tests later change data_ directly and call refresh
        // so the grid reads it again.
        grid_->setDataSet(&data_);
    }

    // A field name maps first to a data column and then to a model column; the two differ once
    // marking adds its own model column. The text is the display value, so it reflects the
    // column's display format.
    QString cell(int row, const QString& field) {
        const int c = grid_->dataModel()->dataColumnOfField(field);
        return grid_->dataModel()
            ->data(grid_->dataModel()->index(row, grid_->dataModel()->modelColumnOf(c)))
            .toString();
    }

    // data_ is declared before grid_, so reverse destruction removes the grid before the data set
    // it points at.
    DataSet data_;
    std::unique_ptr<DataGrid> grid_;
};

}  // namespace

TEST_F(DataGridTest, ShowsDisplayFormatsAndOneColumnPerField) {
    EXPECT_EQ(grid_->dataModel()->rowCount(), 3);
    EXPECT_EQ(grid_->visibleColumns().size(), 5);
    EXPECT_EQ(cell(0, QStringLiteral("MONEY")), QStringLiteral("1.01"));  // half away from zero
    EXPECT_EQ(cell(2, QStringLiteral("QTY")), QString());                 // NULL shows empty
    EXPECT_EQ(DataGrid::EmptyText(), QStringLiteral("暂无数据显示"));
}

// Only numeric columns are summed and NULLs are skipped: QTY is 4 + 3 = 7. The lowercase qty shows
// that field names match without regard to case.
TEST_F(DataGridTest, FooterSumsTheLoadedRowsInTheColumnFormat) {
    EXPECT_FALSE(grid_->footerShown());
    grid_->setFooterSums({QStringLiteral("qty"), QStringLiteral("MONEY"), QStringLiteral("SPNAME")});
    EXPECT_TRUE(grid_->footerShown());
    EXPECT_EQ(grid_->footerText(QStringLiteral("QTY")), QStringLiteral("7"));
    EXPECT_EQ(grid_->footerText(QStringLiteral("MONEY")),
              QStringLiteral("3.51"));                                  // 3.505 exact, then rounded
    EXPECT_EQ(grid_->footerText(QStringLiteral("SPNAME")), QString());  // text has no sum
    EXPECT_EQ(grid_->footerText(QStringLiteral("SPCODE")), QString());

    // After refresh the new row counts: QTY 7 + (-10) = -3, and MONEY 3.505 - 0.005 = 3.500, shown
    // as 3.50.
    data_.appendRow(QVariantList{QStringLiteral("S00004"), QStringLiteral("丁"), -10, dec("-0.005"), true});
    grid_->refresh();
    EXPECT_EQ(grid_->footerText(QStringLiteral("QTY")), QStringLiteral("-3"));
    EXPECT_EQ(grid_->footerText(QStringLiteral("MONEY")), QStringLiteral("3.50"));
}

TEST_F(DataGridTest, FooterByColumnTitles) {
    grid_->setColumnTitles({{QStringLiteral("QTY"), QStringLiteral("入库数量")},
                            {QStringLiteral("MONEY"), QStringLiteral("入库金额")}});
    // Titles are matched against the ones set just above; the empty entry between the two commas
    // selects no column.
    grid_->setFooterSumsByTitles(QStringLiteral("入库数量,,入库金额"));
    EXPECT_EQ(grid_->footerText(QStringLiteral("QTY")), QStringLiteral("7"));
    EXPECT_EQ(grid_->footerText(QStringLiteral("MONEY")), QStringLiteral("3.51"));
    EXPECT_EQ(grid_->columnTitle(QStringLiteral("qty")), QStringLiteral("入库数量"));
}

// Sorting reorders the DataSet itself, not only the view, so the assertions read data_ by row.
TEST_F(DataGridTest, TitleClickSortsLoadedRowsAndMarksFollowTheirRows) {
    grid_->setMarking(true);
    grid_->setMarked(0, true);    // S00003, marked first
    grid_->setMarked(2, true);    // S00002
    grid_->setCurrentDataRow(1);  // S00001

    const int section =
        grid_->dataModel()->modelColumnOf(grid_->dataModel()->dataColumnOfField(QStringLiteral("SPCODE")));
    // Emitting the header's sectionClicked signal directly stands in for a click on the SPCODE
    // title.
    grid_->horizontalHeader()->sectionClicked(section);
    EXPECT_EQ(data_.value(0, QStringLiteral("SPCODE")).toString(), QStringLiteral("S00001"));
    EXPECT_EQ(data_.value(2, QStringLiteral("SPCODE")).toString(), QStringLiteral("S00003"));
    // Ascending gives S00001, S00002, S00003, so S00003 moves from row 0 to 2 and S00002 from 2 to
    // 1. markedRows keeps the order in which rows were marked.
    EXPECT_EQ(grid_->markedRows(), (QList<int>{2, 1}));  // still S00003 then S00002
    EXPECT_EQ(data_.currentRow(), 0);                    // still S00001
    EXPECT_EQ(grid_->currentDataRow(), 0);

    grid_->horizontalHeader()->sectionClicked(section);  // a second click sorts descending
    EXPECT_EQ(data_.value(0, QStringLiteral("SPCODE")).toString(), QStringLiteral("S00003"));
    // Descending gives S00003, S00002, S00001, so the same two marks are now rows 0 and 1.
    EXPECT_EQ(grid_->markedRows(), (QList<int>{0, 1}));

    // A reload drops the marks.
    grid_->refresh();
    EXPECT_TRUE(grid_->markedRows().isEmpty());
}

TEST_F(DataGridTest, SortWithoutMarksKeepsTheCurrentRecord) {
    grid_->setCurrentDataRow(2);                                        // S00002
    grid_->sortByField(QStringLiteral("SPNAME"), Qt::DescendingOrder);  // 甲 乙 丙 by code point
    EXPECT_EQ(data_.value(data_.currentRow(), QStringLiteral("SPCODE")).toString(), QStringLiteral("S00002"));
    EXPECT_EQ(grid_->currentDataRow(), data_.currentRow());
    // With NULL first, the S00002 row, whose MONEY is NULL, becomes row 0, and the current row
    // moves with it.
    grid_->sortByField(QStringLiteral("MONEY"), Qt::AscendingOrder);  // NULL first
    EXPECT_EQ(data_.currentRow(), 0);
    EXPECT_EQ(data_.value(0, QStringLiteral("SPCODE")).toString(), QStringLiteral("S00002"));
}

// The mark column adds a sixth model column but stays out of visibleColumns, the stored layout and
// columnPosition, which still puts SPCODE at 0.
TEST_F(DataGridTest, MarkColumnStaysOutOfLayoutAndExport) {
    grid_->setMarking(true);
    EXPECT_EQ(grid_->dataModel()->columnCount(), 6);
    EXPECT_EQ(grid_->visibleColumns().first().first, QStringLiteral("SPCODE"));
    EXPECT_EQ(grid_->columnLayout().columns.size(), 5);
    EXPECT_EQ(grid_->columnPosition(QStringLiteral("SPCODE")), 0);
    grid_->markAll();
    EXPECT_EQ(grid_->markedRows().size(), 3);
    // Turning marking off removes the mark column and forgets every mark made by markAll.
    grid_->setMarking(false);
    EXPECT_TRUE(grid_->markedRows().isEmpty());
    EXPECT_EQ(grid_->dataModel()->columnCount(), 5);
}

// Clearing and refilling rows, then calling refresh, keeps the user's order, width and hidden
// column. With ISSH hidden, 4 of 5 columns show.
TEST_F(DataGridTest, ReloadKeepsTheUsersColumnOrderWidthsAndHiddenColumns) {
    grid_->moveColumn(QStringLiteral("MONEY"), 0);
    grid_->setColumnWidthOf(QStringLiteral("SPNAME"), 240);
    grid_->setColumnShown(QStringLiteral("ISSH"), false);
    data_.clearRows();
    data_.appendRow(QVariantList{QStringLiteral("S00009"), QStringLiteral("戊"), 1, dec("1"), true});
    grid_->refresh();
    EXPECT_EQ(grid_->columnPosition(QStringLiteral("MONEY")), 0);
    EXPECT_EQ(grid_->columnWidthOf(QStringLiteral("SPNAME")), 240);
    EXPECT_FALSE(grid_->isColumnShown(QStringLiteral("ISSH")));
    EXPECT_EQ(grid_->visibleColumns().size(), 4);
    EXPECT_EQ(grid_->dataModel()->rowCount(), 1);
}

TEST_F(DataGridTest, StoredLayoutRestoresOrderWidthAndVisibilityAndCapsWideColumns) {
    // The data module is built on a session whose app path is a new temporary directory.
    QTemporaryDir dir;
    SessionState session;
    session.setAppPath(dir.path());
    Tdm dm(session);

    // What the grid looks like when its page closes.
    grid_->moveColumn(QStringLiteral("SPNAME"), 0);
    // 801 and 800 bracket the limit checked below: a stored width above 800 restores as 100, while
    // 800 itself is kept.
    grid_->setColumnWidthOf(QStringLiteral("SPCODE"), 801);
    grid_->setColumnWidthOf(QStringLiteral("QTY"), 800);
    grid_->setColumnShown(QStringLiteral("MONEY"), false);
    ASSERT_TRUE(grid_->saveLayout(dm, QStringLiteral("frmSample")));

    DataSet other = sampleRows();
    DataGrid reopened;
    reopened.setDataSet(&other);
    reopened.restoreLayout(dm, QStringLiteral("frmSample"));
    EXPECT_EQ(reopened.columnPosition(QStringLiteral("SPNAME")), 0);
    EXPECT_EQ(reopened.columnPosition(QStringLiteral("SPCODE")), 1);
    EXPECT_EQ(reopened.columnWidthOf(QStringLiteral("SPCODE")), 100);  // above 800: back to 100
    EXPECT_EQ(reopened.columnWidthOf(QStringLiteral("QTY")), 800);
    EXPECT_FALSE(reopened.isColumnShown(QStringLiteral("MONEY")));

    // Without a stored layout every column gets 100.
    DataGrid fresh;
    fresh.setDataSet(&other);
    fresh.setColumnWidthOf(QStringLiteral("SPNAME"), 333);
    // Restoring for a page with nothing stored still overrides the 333 set by hand, resetting the
    // column to 100.
    fresh.restoreLayout(dm, QStringLiteral("frmNever"));
    EXPECT_EQ(fresh.columnWidthOf(QStringLiteral("SPNAME")), 100);
}

TEST_F(DataGridTest, RowColoursForUnapprovedAndStoppedRows) {
    grid_->setRowTextColor([](const DataSet& d, int row) { return row_colors::Unapproved(d, row); });
    // Reads the ForegroundRole of column 0 only; the colour callback is given a row, not a column.
    const auto colour = [this](int row) {
        return grid_->dataModel()
            ->data(grid_->dataModel()->index(row, 0), Qt::ForegroundRole)
            .value<QColor>();
    };
    EXPECT_FALSE(colour(0).isValid());      // approved
    EXPECT_EQ(colour(1), QColor(Qt::red));  // unapproved
    EXPECT_FALSE(colour(2).isValid());      // NULL is not "false"
    // Stopped takes the state field by name and gives grey for row 1, whose ISSH is false.
    EXPECT_EQ(row_colors::Stopped(data_, 1, QStringLiteral("ISSH")), QColor(128, 128, 128));

    DataSet noState;
    noState.addColumn(QStringLiteral("A"), FieldType::String);
    noState.appendRow(QVariantList{QStringLiteral("x")});
    // Rows without the state column yield an invalid colour instead of one of the row colours.
    EXPECT_FALSE(row_colors::Unapproved(noState, 0).isValid());
}

// 乙 is the name in row 2, so a successful find moves both the grid's and the data set's current
// row there; text found in no row returns false.
TEST_F(DataGridTest, FindMovesToTheNextMatchingRow) {
    EXPECT_TRUE(grid_->findNext(QStringLiteral("乙")));
    EXPECT_EQ(grid_->currentDataRow(), 2);
    EXPECT_EQ(data_.currentRow(), 2);
    EXPECT_FALSE(grid_->findNext(QStringLiteral("没有的")));
}

// Defined columns replace the default one column per field. QTY and ISSH are not listed and SPCODE
// is defined hidden, so 2 columns show, in definition order with their titles.
TEST_F(DataGridTest, DefinedColumnsKeepTheirOrderTitlesAndFooter) {
    grid_->setColumns({{QStringLiteral("SPNAME"), QStringLiteral("商品名称"), 150, true, FooterKind::None},
                       {QStringLiteral("MONEY"), QStringLiteral("金额"), 90, true, FooterKind::Sum},
                       {QStringLiteral("SPCODE"), QStringLiteral("编码"), 80, false, FooterKind::None}});
    grid_->refresh();
    const auto shown = grid_->visibleColumns();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], (QPair<QString, QString>{QStringLiteral("SPNAME"), QStringLiteral("商品名称")}));
    EXPECT_EQ(grid_->columnWidthOf(QStringLiteral("SPNAME")), 150);
    EXPECT_EQ(grid_->footerText(QStringLiteral("MONEY")), QStringLiteral("3.51"));
    // A hidden defined column still keeps its defined width.
    EXPECT_EQ(grid_->columnWidthOf(QStringLiteral("SPCODE")), 80);
}

// 43 rows do not fit a 200-pixel-high grid, so the view scrolls while the footer takes part of it.
TEST_F(DataGridTest, FooterNeverHidesTheLastRow) {
    for (int i = 0; i < 40; ++i)
        data_.appendRow(QVariantList{QStringLiteral("T%1").arg(i), QString(), i, dec("1"), true});
    grid_->setFooterSums({QStringLiteral("QTY")});
    grid_->refresh();
    grid_->resize(300, 200);
    grid_->show();
    QApplication::processEvents();
    QScrollBar* bar = grid_->verticalScrollBar();
    bar->setValue(bar->maximum());
    // refreshValues and a one-pixel resize force another layout pass while scrolled to the end.
    // The bar must stay at its maximum and the last row's bottom must lie inside the viewport.
    grid_->refreshValues();
    grid_->resize(300, 201);  // a layout pass after scrolling to the end
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
    const QModelIndex last = grid_->dataModel()->index(data_.rowCount() - 1, 0);
    EXPECT_LE(grid_->visualRect(last).bottom(), grid_->viewport()->height());
}
