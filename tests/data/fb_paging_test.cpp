// Row windows of paged lists: the caller's statement runs unchanged, skipping page x size rows
// and returning at most size rows, in the statement's own order.
#include <gtest/gtest.h>

#include "core/decimal.h"
#include "data/dataset_calc_fields.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "support/temp_database.h"

namespace {

class FbPaging : public ::testing::Test {
protected:
    void SetUp() override {
        con = db.connect();
        con.execute(
            "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(20), KIND VARCHAR(2), YSMONEY NUMERIC(18,4),"
            " GETEDMONEY NUMERIC(18,4))");
        con.execute("CREATE TABLE K (KIND VARCHAR(2), NAME VARCHAR(20))");
        con.execute("INSERT INTO K VALUES ('CK', 'issue')");
        // Stored in an order unlike the sort order, so that storage order cannot pass for it.
        fb::Transaction tr(con);
        fb::Statement st(tr, "INSERT INTO T VALUES (:id, :name, 'CK', :ys, NULL)");
        QVector<QVariantMap> rows;
        for (int i = 0; i < kRows; ++i) {
            const int id = (i * 7) % kRows + 1;  // 7 and 23 are coprime: every id once
            rows.append({{"id", id},
                         {"name", QStringLiteral("N%1").arg(id, 3, 10, QLatin1Char('0'))},
                         {"ys", QVariant::fromValue(Decimal::fromRaw(id * 10000LL))}});
        }
        st.executeBatch(rows);
        tr.commit();
    }

    static QList<int> ids(const DataSet& ds) {
        QList<int> out;
        for (int r = 0; r < ds.rowCount(); ++r) out.append(ds.value(r, "ID").toInt());
        return out;
    }
    static QList<int> range(int from, int to, int step = 1) {
        QList<int> out;
        for (int i = from; step > 0 ? i <= to : i >= to; i += step) out.append(i);
        return out;
    }

    static constexpr int kRows = 23;
    TempDatabase db;
    fb::Connection con;
};

TEST_F(FbPaging, WindowsOverAnOrderedStatement) {
    const QString asc = QStringLiteral("SELECT * FROM T WHERE KIND = :k ORDER BY ID");
    const QString desc =
        QStringLiteral("SELECT ID, NAME FROM T WHERE KIND = :k ORDER BY NAME DESC -- newest first");
    // The window goes where the statement marks it: the page of the inner order, shown reversed.
    const QString marked = QStringLiteral("SELECT P.ID FROM (SELECT ") +
                           QLatin1String(fb::kPageWindowMarker) +
                           QStringLiteral(" ID FROM T WHERE KIND = :k ORDER BY ID) P ORDER BY P.ID DESC");
    struct Case {
        const QString* sql;
        int page;
        int size;
        QList<int> expected;
    };
    const Case cases[] = {
        {&asc, 0, 10, range(1, 10)},
        {&asc, 1, 10, range(11, 20)},
        {&asc, 2, 10, range(21, 23)},  // last page, partly filled
        {&asc, 3, 10, {}},             // past the end
        {&asc, 0, 50, range(1, 23)},
        {&desc, 0, 5, range(23, 19, -1)},
        {&desc, 2, 5, range(13, 9, -1)},
        {&desc, 4, 5, range(3, 1, -1)},
        {&marked, 0, 5, range(5, 1, -1)},
        {&marked, 1, 5, range(10, 6, -1)},
        {&marked, 4, 5, range(23, 21, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 page %2 size %3").arg(*c.sql).arg(c.page).arg(c.size).toStdString());
        const DataSet ds = con.queryPage(*c.sql, {{"k", "CK"}}, c.page * c.size, c.size);
        EXPECT_EQ(ids(ds), c.expected);
        EXPECT_EQ(ds.sql(), *c.sql);  // the statement text is kept as given
        EXPECT_EQ(ds.pageIndex(), c.page);
        EXPECT_EQ(ds.pageSize(), c.size);
    }
}

TEST_F(FbPaging, StatementsThatCannotBeWrappedStillGetTheWindow) {
    // Both tables have KIND and NAME: as a derived table the names would clash.
    const QString join = QStringLiteral("SELECT * FROM T, K WHERE T.KIND = K.KIND ORDER BY T.ID DESC");
    EXPECT_EQ(ids(con.queryPage(join, {}, 20, 10)), range(3, 1, -1));
    EXPECT_EQ(ids(con.queryPage(join, {}, 0, 2)), range(23, 22, -1));
    // A statement ending in ";" and a row lock.
    EXPECT_EQ(ids(con.queryPage("SELECT ID FROM T ORDER BY ID;", {}, 5, 2)), QList<int>({6, 7}));
    EXPECT_EQ(ids(con.queryPage("SELECT ID FROM T WHERE ID < 5 ORDER BY ID WITH LOCK", {}, 1, 2)),
              QList<int>({2, 3}));
}

TEST_F(FbPaging, AMarkedStatementRunsWholeWithoutAWindow) {
    const QString marked = QStringLiteral("SELECT P.ID FROM (SELECT ") +
                           QLatin1String(fb::kPageWindowMarker) +
                           QStringLiteral(" ID FROM T ORDER BY ID) P ORDER BY P.ID DESC");
    EXPECT_EQ(ids(con.query(marked)), range(23, 1, -1));
    EXPECT_EQ(ids(con.queryPage(marked, {}, 0, -1)), range(23, 1, -1));
}

TEST_F(FbPaging, ReopenMovesTheWindowAndKeepsComputedColumnsAndFormats) {
    DataSet ds = con.queryPage("SELECT ID, YSMONEY, GETEDMONEY FROM T ORDER BY ID", {}, 0, 10);
    calc_fields::addNoGet(ds);
    ds.setDisplayFormat("YSMONEY", "0.00");
    ASSERT_EQ(ds.rowCount(), 10);

    ds.setPage(2, 10);
    con.reopen(ds);
    EXPECT_EQ(ids(ds), range(21, 23));
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(ds.value(0, "NOGET").value<Decimal>().raw(), 210000);  // no GETEDMONEY: all of YSMONEY
    EXPECT_TRUE(ds.column(ds.columnIndex("NOGET")).computed);
    EXPECT_EQ(ds.displayText(0, "YSMONEY"), QStringLiteral("21.00"));

    // Rows changed in the database show on reopening the same page.
    con.execute("UPDATE T SET GETEDMONEY = 1.5 WHERE ID = 22");
    con.reopen(ds);
    EXPECT_EQ(ds.value(1, "NOGET").value<Decimal>().raw(), 205000);
}

TEST_F(FbPaging, UnpagedQueryFetchesEverything) {
    const DataSet ds = con.query("SELECT ID FROM T ORDER BY ID");
    EXPECT_EQ(ids(ds), range(1, 23));
    EXPECT_FALSE(ds.isPaged());
}

}  // namespace
