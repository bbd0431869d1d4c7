// The preview of a sheet: column names every box can offer, and records only for rows that hold
// something.
#include <gtest/gtest.h>

#include "import_fixture.h"

TEST(ImportSheet, HeaderCellsBecomeUniqueColumnNames) {
    struct Case {
        const char* name;
        QStringList header;
        int width;  // a data row this wide
        QStringList expected;
    };
    const QList<Case> cases = {
        {"as written, trimmed", {"编码", " 名称 "}, 2, {"编码", "名称"}},
        {"empty header cells", {"编码", "", "单价"}, 4, {"编码", "列2", "单价", "列4"}},
        {"a repeated name", {"单价", "单价", "单价"}, 3, {"单价", "单价_2", "单价_3"}},
        {"repeated without regard to case", {"Price", "price"}, 2, {"Price", "price_2"}},
        {"an empty cell meets a written 列3", {"列3", "名称", ""}, 3, {"列3", "名称", "列3_2"}},
        {"no header row at all", {}, 2, {"列1", "列2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList data;
        for (int i = 0; i < c.width; ++i) data << QStringLiteral("v%1").arg(i);
        const ImportSheet sheet = SheetOf({c.header, data});
        EXPECT_EQ(sheet.columnNames(), c.expected);
        // Every name finds its own column.
        for (int i = 0; i < c.expected.size(); ++i) EXPECT_EQ(sheet.columnIndex(c.expected.at(i)), i);
    }
}

TEST(ImportSheet, BlankRowsAreNoRecordsAndRecordsKnowTheirSheetRow) {
    const ImportSheet sheet = SheetOf({
        {"编码", "名称"},
        {"A1", "苹果"},
        {"", ""},          // row 3: nothing
        {" ", "\t"},       // row 4: blanks only
        {"", "没有编码"},  // row 5: a record with an empty code
        {"A2", "梨"},
        {"  ", ""},  // formatted but empty rows at the end
        {"", " "},
    });
    ASSERT_EQ(sheet.recordCount(), 3);
    EXPECT_EQ(sheet.cell(0, 0), QStringLiteral("A1"));
    EXPECT_EQ(sheet.sheetRow(0), 2);
    EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("没有编码"));
    EXPECT_EQ(sheet.sheetRow(1), 5);
    EXPECT_EQ(sheet.cell(2, 0), QStringLiteral("A2"));
    EXPECT_EQ(sheet.sheetRow(2), 6);
}

TEST(ImportSheet, ShortRowsReadAsEmptyCells) {
    const ImportSheet sheet = SheetOf({{"编码", "名称", "备注"}, {"A1"}, {"A2", "梨", "甜"}});
    ASSERT_EQ(sheet.recordCount(), 2);
    EXPECT_EQ(sheet.cell(0, 1), QString());
    EXPECT_EQ(sheet.cell(0, 2), QString());
    EXPECT_EQ(sheet.cell(1, 2), QStringLiteral("甜"));
}
