// The in-memory DataSet: navigation, edits, computed columns (NOGET, SPMONEY), display formats.
#include <gtest/gtest.h>

#include <QDate>
#include <stdexcept>

#include "core/decimal.h"
#include "data/dataset.h"
#include "data/dataset_calc_fields.h"

namespace {

// Builds a Decimal from its raw scaled integer. Per the comments below, raw 1000000 is 100.0000,
// so raw 10000 is 1.
QVariant dec(int64_t raw) { return QVariant::fromValue(Decimal::fromRaw(raw)); }
int64_t rawOf(const QVariant& v) { return v.value<Decimal>().raw(); }

// Row 0 has nothing received, row 2 has no amount due, and the cursor is left on the first row.
DataSet bills() {
    DataSet ds;
    ds.addColumn("BILLCODE", FieldType::String, 1000);
    ds.addColumn("YSMONEY", FieldType::Decimal);
    ds.addColumn("GETEDMONEY", FieldType::Decimal);
    ds.appendRow({"CK.20250506-00001", dec(1000000), QVariant()});
    ds.appendRow({"CK.20250506-00002", dec(1000000), dec(250000)});
    ds.appendRow({"CK.20250506-00003", QVariant(), dec(10000)});
    ds.first();
    return ds;
}

TEST(DataSet, NavigationLikeADatasetCursor) {
    DataSet ds = bills();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_FALSE(ds.eof());
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next()) seen << ds.value("billcode").toString();
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.last(), QStringLiteral("CK.20250506-00003"));
    // Moving past the end sets eof without clearing the current row, so prior then steps back to
    // row 2.
    EXPECT_EQ(ds.value("BILLCODE").toString(), seen.last());  // at eof the last row stays current
    EXPECT_TRUE(ds.prior());
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(ds.last());
    EXPECT_EQ(ds.recNo(), 3);

    DataSet empty;
    empty.addColumn("A", FieldType::Integer);
    // An empty set is at eof from the start, first() reports failure, and recNo is 0.
    EXPECT_TRUE(empty.eof());
    EXPECT_FALSE(empty.first());
    EXPECT_EQ(empty.recNo(), 0);
}

TEST(DataSet, EditsAppendsInsertsAndDeletes) {
    DataSet ds = bills();
    ds.setValue(1, "getedmoney", dec(1000000));
    EXPECT_EQ(rawOf(ds.value(1, "GETEDMONEY")), 1000000);

    // Columns not given are left null, and the inserted row becomes the current row.
    ds.insertRow(0, {"first"});
    EXPECT_EQ(ds.rowCount(), 4);
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(ds.value(0, "BILLCODE").toString(), QStringLiteral("first"));
    EXPECT_FALSE(ds.value(0, "YSMONEY").isValid());

    // Map keys match columns without regard to case, and the return value is the new row's index.
    const int added = ds.appendRow(QVariantMap{{"ysmoney", dec(5)}, {"BillCode", "last"}});
    EXPECT_EQ(added, 4);
    EXPECT_EQ(ds.value(4, "BILLCODE").toString(), QStringLiteral("last"));

    ds.setCurrentRow(4);
    // Removing the current last row makes the new last row current.
    ds.removeRow(4);
    EXPECT_EQ(ds.currentRow(), 3);  // stays on the last row
    ds.removeRow(0);
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.value(0, "BILLCODE").toString(), QStringLiteral("CK.20250506-00001"));

    EXPECT_THROW(ds.value(0, "NOPE"), std::out_of_range);
    EXPECT_THROW(ds.value(9, 0), std::out_of_range);
    EXPECT_THROW(ds.appendRow(QVariantMap{{"NOPE", 1}}), std::out_of_range);
    // Text matches are case-sensitive unless asked otherwise. Numbers compare by value: 100 finds
    // row 0's YSMONEY of raw 1000000, and the text "100" finds row 1's GETEDMONEY of the same
    // value.
    EXPECT_EQ(ds.locate("billcode", "ck.20250506-00002", Qt::CaseInsensitive), 1);
    EXPECT_EQ(ds.locate("billcode", "ck.20250506-00002"), -1);
    EXPECT_EQ(ds.locate("YSMONEY", 100), 0);  // a whole number finds the Decimal 100.0000
    EXPECT_EQ(ds.locate("GETEDMONEY", QString("100")), 1);
    EXPECT_EQ(ds.locate("GETEDMONEY", 7), -1);
}

TEST(DataSet, NoGetFollowsTheBillAmounts) {
    struct Case {
        QVariant ys, geted, expected;
    };
    // NOGET is YSMONEY minus GETEDMONEY. A null received amount counts as zero, and a null amount
    // due gives null. The last row shows the difference can approach the int64 limit without
    // failing.
    const Case cases[] = {
        {dec(1000000), QVariant(), dec(1000000)},  // 100.0000 with nothing received: 100.0000
        {dec(1000000), dec(250000), dec(750000)},
        {dec(1000000), dec(1200000), dec(-200000)},
        {QVariant(), dec(10000), QVariant()},  // no amount due: stays NULL
        {dec(999999999999999999LL), dec(-999999999999999999LL), dec(1999999999999999998LL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ys.toString().toStdString() + " - " + c.geted.toString().toStdString());
        const QVariant got = calc_fields::noGet(c.ys, c.geted);
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(rawOf(got), rawOf(c.expected));
        }
    }
}

TEST(DataSet, SpMoneyRoundsTheProductHalfToEven) {
    struct Case {
        QVariant qty, price, expected;
    };
    // The raw product is divided by 10000 and rounded half to even. For example, 5 x 5000 = 25000
    // gives 2.5, which rounds to 2, while 15 x 5000 = 75000 gives 7.5, which rounds to 8. Either
    // input null, or a result beyond NUMERIC(18,4), gives null.
    const Case cases[] = {
        {dec(30000), dec(125000), dec(375000)},       // 3 x 12.5 = 37.5
        {dec(5), dec(5000), dec(2)},                  // 0.0005 x 0.5 = 0.00025 -> 0.0002
        {dec(15), dec(5000), dec(8)},                 // 0.0015 x 0.5 = 0.00075 -> 0.0008
        {dec(-15), dec(5000), dec(-8)},               // ties to even on the negative side too
        {dec(12345), dec(12345), dec(15240)},         // 1.2345 x 1.2345 = 1.52399025 -> 1.5240
        {QVariant(), dec(10000), QVariant()},
        {dec(10000), QVariant(), QVariant()},
        {dec(999999999999999999LL), dec(999999999999999999LL), QVariant()},  // beyond NUMERIC(18,4)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty.toString().toStdString() + " x " + c.price.toString().toStdString());
        const QVariant got = calc_fields::spMoney(c.qty, c.price);
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(rawOf(got), rawOf(c.expected));
        }
    }
}

TEST(DataSet, ComputedColumnsFollowEveryChange) {
    DataSet ds = bills();
    calc_fields::addNoGet(ds);
    EXPECT_EQ(rawOf(ds.value(0, "NOGET")), 1000000);
    EXPECT_EQ(rawOf(ds.value(1, "NOGET")), 750000);
    EXPECT_FALSE(ds.value(2, "NOGET").isValid());

    // The computed column is recomputed on setValue and appendRow. For example, 3.0000 minus row
    // 2's 1.0000 received gives 2.0000, which is raw 20000.
    ds.setValue(0, "GETEDMONEY", dec(400000));
    EXPECT_EQ(rawOf(ds.value(0, "NOGET")), 600000);
    ds.setValue(2, "YSMONEY", dec(30000));
    EXPECT_EQ(rawOf(ds.value(2, "NOGET")), 20000);
    ds.appendRow(QVariantMap{{"YSMONEY", dec(70000)}});
    EXPECT_EQ(rawOf(ds.value(3, "NOGET")), 70000);
    // Writing to a computed column throws instead of being silently overwritten.
    EXPECT_THROW(ds.setValue(0, "NOGET", dec(1)), std::logic_error);

    DataSet stock;
    stock.addColumn("SPQTY", FieldType::Decimal);
    stock.addColumn("SPPRICE", FieldType::Decimal);
    calc_fields::addSpMoney(stock);
    stock.appendRow({dec(20000), dec(35000)});
    EXPECT_EQ(rawOf(stock.value(0, "SPMONEY")), 70000);

    DataSet wrong;
    wrong.addColumn("SPQTY", FieldType::Decimal);
    // addSpMoney needs both SPQTY and SPPRICE, and a missing column throws.
    EXPECT_THROW(calc_fields::addSpMoney(wrong), std::out_of_range);
}

TEST(DataSet, ReloadKeepsComputedColumnsFormatsAndSource) {
    DataSet ds = bills();
    calc_fields::addNoGet(ds);
    ds.setDisplayFormat("YSMONEY", "0.00");
    ds.setSource("SELECT * FROM BUSBILL", {{"k", 1}});
    ds.setPage(1, 50);

    DataSet fresh;
    fresh.addColumn("BILLCODE", FieldType::String);
    fresh.addColumn("YSMONEY", FieldType::Decimal);
    fresh.addColumn("GETEDMONEY", FieldType::Decimal);
    fresh.appendRow({"new", dec(12345), dec(45)});
    // reload replaces only the rows. The computed column, formats, source SQL and paging stay.
    // NOGET is recomputed as 12345 - 45 = 12300, and the 0.00 format shows 1.2345 as 1.23.
    ds.reload(fresh);

    EXPECT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(rawOf(ds.value(0, "NOGET")), 12300);
    EXPECT_EQ(ds.displayText(0, "YSMONEY"), QStringLiteral("1.23"));
    EXPECT_EQ(ds.sql(), QStringLiteral("SELECT * FROM BUSBILL"));
    EXPECT_EQ(ds.pageIndex(), 1);
    EXPECT_EQ(ds.skipRows(), 50);
}

TEST(DataSet, DisplayTexts) {
    struct Case {
        QVariant value;
        FieldType type;
        const char* format;
        const char* text;
    };
    // Display rounds halves away from zero, unlike spMoney: 2.3450 shows as 2.35. A tiny negative
    // such as -0.0040 shows without a sign, and "0." drops the decimals, so 12345.6789 shows as
    // 12346.
    const Case cases[] = {
        {dec(23450), FieldType::Decimal, "0.00", "2.35"},  // display rounds halves away from zero
        {dec(-23450), FieldType::Decimal, "0.00", "-2.35"},
        {dec(-40), FieldType::Decimal, "0.00", "0.00"},    // no "-0.00"
        {dec(123456789), FieldType::Decimal, "0.", "12346"},
        {dec(123456789), FieldType::Decimal, "#,##0.00", "12,345.68"},
        {dec(-1234567890000LL), FieldType::Decimal, "#,##0.00", "-123,456,789.00"},
        {dec(15000), FieldType::Decimal, "0.####", "1.5"},
        {dec(15000), FieldType::Decimal, "", "1.5"},
        {dec(999999999999999999LL), FieldType::Decimal, "0.0000", "99999999999999.9999"},
        {42, FieldType::Integer, "0.00", "42.00"},
        {2.345, FieldType::Double, "0.00", "2.35"},
        {QDate(2025, 5, 6), FieldType::Date, "", "2025-05-06"},
        {true, FieldType::Boolean, "", "是"},
        {false, FieldType::Boolean, "已审核;未审核", "未审核"},
        {QVariant(), FieldType::Decimal, "0.00", ""},
        {QByteArray("\x01\x02", 2), FieldType::Blob, "", "(BLOB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(DataSet::formatValue(c.value, c.type, QString::fromUtf8(c.format)), QString::fromUtf8(c.text));
    }
}

// Truth columns without a format of their own: the in-use state of master rows reads 启用/停用
// in every list (goods, units, employees, warehouses), other flags 是/否; a page's format wins.
TEST(DataSet, TruthColumnsReadAsTheirKind) {
    DataSet ds;
    for (const char* column : {"SPSTATE", "CUSSTATE", "EMPSTATE", "CKSTATE", "ISOVER", "ISSH"})
        ds.addColumn(QString::fromLatin1(column), FieldType::Boolean);
    ds.appendRow({true, false, true, false, true, false});
    // A format set on a column wins over the state-column wording.
    ds.setDisplayFormat("ISSH", "已审核;未审核");
    const QStringList expected{"启用", "停用", "启用", "停用", "是", "未审核"};
    for (int c = 0; c < expected.size(); ++c) EXPECT_EQ(ds.displayText(0, c), expected[c]) << c;
}

TEST(DataSet, SortsByColumnWithNullsFirst) {
    DataSet ds = bills();
    // Nulls sort as the smallest value: last when descending, first when ascending.
    ds.sortByColumn(ds.columnIndex("GETEDMONEY"), Qt::DescendingOrder);
    EXPECT_EQ(ds.value(0, "BILLCODE").toString(), QStringLiteral("CK.20250506-00002"));
    EXPECT_FALSE(ds.value(2, "GETEDMONEY").isValid());
    ds.sortByColumn(ds.columnIndex("GETEDMONEY"), Qt::AscendingOrder);
    EXPECT_FALSE(ds.value(0, "GETEDMONEY").isValid());
    EXPECT_EQ(rawOf(ds.value(1, "GETEDMONEY")), 10000);
}

}  // namespace
