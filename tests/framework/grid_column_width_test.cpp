#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "framework/grid_column_width.h"
#include "widget_test_support.h"

TEST(WidenGridColumns, EachColumnFitsItsWidestTextPlusTwentyPixels) {
    widgetTestApp();
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("商品名称"), QStringLiteral("隐藏")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("S00001")));
    model.setItem(1, 1, new QStandardItem(QStringLiteral("一个名字相当长的商品，用来撑宽这一列")));
    model.setItem(0, 2, new QStandardItem(QStringLiteral("很长很长很长很长很长很长很长很长")));
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnHidden(2, true);
    grid.horizontalHeader()->resizeSection(0, 300);
    grid.show();

    WidenGridColumns(&grid);

    const QFontMetrics metrics(grid.font());
    const int longText = metrics.horizontalAdvance(model.item(1, 1)->text());
    EXPECT_GE(grid.columnWidth(1), longText + 20);
    EXPECT_LE(grid.columnWidth(1), longText + 20 + 30);  // cell padding only, not more
    EXPECT_LT(grid.columnWidth(0), 300);                 // a too-wide column shrinks to its content
    EXPECT_GE(grid.columnWidth(0), metrics.horizontalAdvance(QStringLiteral("S00001")) + 20);
    EXPECT_TRUE(grid.isColumnHidden(2));

    // Twice in a row gives the same widths: the 20 pixels are added to the fitted width, not piled up.
    const int first = grid.columnWidth(1);
    WidenGridColumns(&grid);
    EXPECT_EQ(grid.columnWidth(1), first);
    WidenGridColumns(nullptr);
}
