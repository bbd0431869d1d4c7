// The shared services of the data module: stock check, existence test, operation log, paging,
// display names, category and department names, grid layout files and the computed columns.

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "core/decimal.h"
#include "core/sysset_ini.h"
#include "data/grid_layout.h"
#include "data/row_filter.h"
#include "tdm_test_support.h"

namespace {

// Dereferences the parse result without checking, so only well-formed literals are passed.
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

using TdmServices = TdmFixture;

// CheckStock returns true when the requested quantity is more than that item's stock in that
// warehouse.
TEST_F(TdmServices, CheckStockComparesWithTheStockOfOneWarehouse) {
    exec(QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('主仓库', 'S00001', 5.5)"));
    exec(QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('主仓库', 'S00002', NULL)"));
    struct Case {
        const char* ck;
        const char* sp;
        const char* qty;
        bool more;
    };
    // Exactly 5.5 is not more, while 5.5001 is. A missing stock row and a NULL quantity both count
    // as 0, so any positive request is more and 0 is not.
    const Case cases[] = {
        {"主仓库", "S00001", "5.5", false},        {"主仓库", "S00001", "5.5001", true},
        {" 主仓库 ", " S00001 ", "5.4999", false},  // names are trimmed
        {"分仓库", "S00001", "0.0001", true},      // no stock row
        {"分仓库", "S00001", "0", false},          {"主仓库", "S00002", "0.0001", true},  // NULL counts as 0
        {"主仓库", "S00002", "0", false},
    };
    // Streaming the case into the assertion labels a failure with warehouse, item and quantity.
    for (const Case& c : cases)
        EXPECT_EQ(dm_->CheckStock(QString::fromUtf8(c.sp), QString::fromUtf8(c.ck), dec(c.qty)), c.more)
            << c.ck << " " << c.sp << " " << c.qty;
}

// Table and value are trimmed. The apostrophe in the value matches literally, and text shaped like
// an always-true condition finds nothing.
TEST_F(TdmServices, HaveValueFindsTrimmedValuesAndTakesQuotesAsText) {
    exec(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('O''Brien 仓')"));
    EXPECT_TRUE(dm_->HaveValue(QStringLiteral(" ZLCKINFO "), QStringLiteral("CKNAME"), QStringLiteral(" O'Brien 仓 ")));
    // On a hit, the found row is left in fdBase.
    EXPECT_EQ(dm_->fdBase.value(0, QStringLiteral("CKNAME")).toString(), QStringLiteral("O'Brien 仓"));
    EXPECT_FALSE(dm_->HaveValue(QStringLiteral("ZLCKINFO"), QStringLiteral("CKNAME"), QStringLiteral("x' OR '1'='1")));
    // On a miss, fdBase is left empty.
    EXPECT_TRUE(dm_->fdBase.isEmpty());
}

// Each WriteLog call adds one TABLE_EX2 row with the session user, the clock time and the trimmed
// text.
TEST_F(TdmServices, WriteLogAppendsOneRowAndNeverFailsVisibly) {
    session_.CurUserName = QStringLiteral("张三");
    dm_->setClock([] { return QDateTime(QDate(2025, 5, 6), QTime(14, 3, 9)); });
    dm_->WriteLog(QStringLiteral("  执行账套恢复操作  "));
    // The 600-character text is stored as its first 500 characters.
    dm_->WriteLog(QString(600, QLatin1Char('x')));  // longer than the column: kept as far as it fits
    const DataSet log = dm_->query(QStringLiteral("SELECT FIELD02, FIELD03, FIELD04 FROM TABLE_EX2 ORDER BY FIELD04"));
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.value(1, QStringLiteral("FIELD02")).toString(), QStringLiteral("张三"));
    // The pinned clock at 14:03:09 is stored as yyyy-MM-dd hh:mm:ss text.
    EXPECT_EQ(log.value(1, QStringLiteral("FIELD03")).toString(), QStringLiteral("2025-05-06 14:03:09"));
    EXPECT_EQ(log.value(1, QStringLiteral("FIELD04")).toString(), QStringLiteral("执行账套恢复操作"));
    EXPECT_EQ(log.value(0, QStringLiteral("FIELD04")).toString().size(), 500);

    // Once disconnected, the write fails inside WriteLog: no exception and no prompt.
    dm_->disconnect();
    EXPECT_NO_THROW(dm_->WriteLog(QStringLiteral("不会写入")));
    EXPECT_TRUE(prompts_.calls().isEmpty());
}

// PageQuery fetches page n of iPageSize rows into the list and returns n.
TEST_F(TdmServices, PageQueryReopensTheQueryOnAWindowOfPageSizeRows) {
    for (int i = 1; i <= 7; ++i)
        exec(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES (:n)"), {{QStringLiteral("n"), QStringLiteral("仓%1").arg(i)}});
    // 7 rows with page size 3 make pages 0, 1 and 2, holding 3, 3 and 1 rows.
    session_.iPageSize = 3;
    DataSet list = dm_->query(QStringLiteral("SELECT CKNAME FROM ZLCKINFO ORDER BY CKNAME"));
    ASSERT_EQ(list.rowCount(), 7);
    struct Case {
        int page;
        QStringList names;
    };
    // Pages are asked for out of order. Page 5 would start at row 15, past the 7 rows, so it is
    // empty but 5 is still returned.
    const Case cases[] = {
        {0, {QStringLiteral("仓1"), QStringLiteral("仓2"), QStringLiteral("仓3")}},
        {2, {QStringLiteral("仓7")}},
        {1, {QStringLiteral("仓4"), QStringLiteral("仓5"), QStringLiteral("仓6")}},
        {5, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dm_->PageQuery(list, c.page), c.page);
        QStringList names;
        for (int r = 0; r < list.rowCount(); ++r) names << list.value(r, 0).toString();
        EXPECT_EQ(names, c.names) << c.page;
    }
    // Paging leaves the list's own SQL as it was; only the fetched rows follow the window.
    EXPECT_EQ(list.sql(), QStringLiteral("SELECT CKNAME FROM ZLCKINFO ORDER BY CKNAME"));
    EXPECT_EQ(prompts_.waitDepth(), 0);
    EXPECT_TRUE(prompts_.callsOf(ScriptedPrompter::Kind::Error).isEmpty());

    // A failing statement is shown, and the page index still comes back.
    DataSet broken;
    broken.setSource(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    // The failing statement produces one Error prompt naming the table, and the requested index 4
    // is still returned.
    EXPECT_EQ(dm_->PageQuery(broken, 4), 4);
    const auto errors = prompts_.callsOf(ScriptedPrompter::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("NO_SUCH_TABLE"))) << errors[0].text.toStdString();
    EXPECT_EQ(prompts_.waitDepth(), 0);
}

// Lookups read the in-memory field table filled by setRows, not SYSFIELDINFO directly.
TEST_F(TdmServices, DisplayNamesComeFromTheInMemoryFieldTable) {
    exec(QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) VALUES "
                        "('ZLSPINFO', 'SPNAME', '', '商品名称 ')"));
    exec(QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) VALUES "
                        "('ZLSPINFO', 'SPKG', '', '规格')"));
    exec(QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) VALUES "
                        "('BUSBILL', 'CUSNAME', 'SXCH', '客户')"));
    exec(QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) VALUES "
                        "('BUSBILL', 'CUSNAME', 'CKJH', '供应商')"));
    dm_->fieldTitles().setRows(dm_->query(QStringLiteral("SELECT * FROM SYSFIELDINFO")));

    // The table name matches regardless of case ('zlspinfo' finds ZLSPINFO), and SHOWNAME comes
    // back untrimmed, trailing space included.
    EXPECT_EQ(dm_->GetFieldInfo(QStringLiteral("FTABLENAME='zlspinfo' AND FFIELDNAME='SPNAME'")), QStringLiteral("商品名称 "));
    // A lower-case and also joins terms. FLAG chooses between the two CUSNAME rows.
    EXPECT_EQ(dm_->GetFieldInfo(QStringLiteral("FTABLENAME='BUSBILL' and FLAG='CKJH' AND FFIELDNAME='CUSNAME'")),
              QStringLiteral("供应商"));
    EXPECT_EQ(dm_->GetFieldInfo(QStringLiteral("FTABLENAME='ZLCUSTOM'")), QString());
    EXPECT_EQ(dm_->GetFieldInfo(QStringLiteral("FTABLENAME=")), QString());  // unreadable filter: nothing

    // GetFieldTitles maps FFIELDNAME to a trimmed SHOWNAME, so the trailing space is gone here.
    const QMap<QString, QString> titles = dm_->GetFieldTitles(QStringLiteral("FTABLENAME='ZLSPINFO'"));
    EXPECT_EQ(titles, (QMap<QString, QString>{{QStringLiteral("SPNAME"), QStringLiteral("商品名称")},
                                               {QStringLiteral("SPKG"), QStringLiteral("规格")}}));
    EXPECT_EQ(dm_->GetFieldTitles(QStringLiteral("FTABLENAME='BUSBILL' AND FLAG='SXCH'")).value(QStringLiteral("CUSNAME")),
              QStringLiteral("客户"));

    // Returns the found title as stored, or the given default when no row matches or the filter
    // names an unknown column.
    EXPECT_EQ(dm_->GetFieldInfoOnlyOne(QStringLiteral("名称"), QStringLiteral("FTABLENAME='ZLSPINFO' AND FFIELDNAME='SPNAME'")),
              QStringLiteral("商品名称 "));
    EXPECT_EQ(dm_->GetFieldInfoOnlyOne(QStringLiteral("名称"), QStringLiteral("FTABLENAME='ZLSPINFO' AND FFIELDNAME='SPDW'")),
              QStringLiteral("名称"));
    EXPECT_EQ(dm_->GetFieldInfoOnlyOne(QStringLiteral("名称"), QStringLiteral("NOSUCHCOLUMN='x'")), QStringLiteral("名称"));
}

// Accepts only column=value terms joined by AND in any case. Values may be quoted with doubled
// apostrophes or bare, like 12. Empty text is valid with no terms. OR, an unclosed quote, a
// missing column or a lone column is rejected.
TEST(RowFilter, ReadsTermsJoinedByAnd) {
    struct Case {
        const char* text;
        bool valid;
        int terms;
    };
    const Case cases[] = {
        {"", true, 0},
        {"FTABLENAME='ZLSPINFO'", true, 1},
        {"  FTABLENAME = 'ZLSPINFO'  and FLAG='SXCH' AND FFIELDNAME='SPNAME' ", true, 3},
        {"NAME='it''s'", true, 1},
        {"ID=12", true, 1},
        {"FTABLENAME='ZLSPINFO' OR 1=1", false, 0},
        {"FTABLENAME='open", false, 0},
        {"='x'", false, 0},
        {"FTABLENAME", false, 0},
    };
    for (const Case& c : cases) {
        const auto f = RowFilter::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(f.has_value(), c.valid) << c.text;
        if (f) {
            EXPECT_EQ(f->terms().size(), c.terms) << c.text;
        }
    }
    // The doubled apostrophe becomes a single one in the parsed value.
    EXPECT_EQ(RowFilter::parse(QStringLiteral("NAME='it''s'"))->terms()[0].value, QStringLiteral("it's"));
}

TEST_F(TdmServices, CategoryAndDepartmentNames) {
    exec(QStringLiteral("INSERT INTO ZLSPCLASS (ID, PARENTID, CLASSNAME) VALUES (12, 0, ' 饮料 ')"));
    exec(QStringLiteral("INSERT INTO ZLEMPLOYEECLASS (ID, PARENTID, CLASSNAME) VALUES (3, 0, '销售部 ')"));
    // Builds id, a closing parenthesis, then the trimmed class name, so 12 gives 12)饮料. An unknown
    // id gives empty.
    EXPECT_EQ(dm_->GetZlClassCodeAndName(QStringLiteral("ZLSPCLASS"), 12), QStringLiteral("12)饮料"));
    EXPECT_EQ(dm_->GetZlClassCodeAndName(QStringLiteral("ZLSPCLASS"), 13), QString());
    // GetDepotName reads ZLEMPLOYEECLASS by id and trims the name.
    EXPECT_EQ(dm_->GetDepotName(3), QStringLiteral("销售部"));
    EXPECT_EQ(dm_->GetDepotName(4), QString());
}

// NOGET is YSMONEY minus GETEDMONEY, with a NULL amount received counted as 0. Row B gives 100 −
// 30.25 = 69.75. A NULL amount due (row C) leaves NOGET invalid.
TEST_F(TdmServices, ComputedColumnsOfBillsAndStock) {
    exec(QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLTYPE, YSMONEY, GETEDMONEY) VALUES ('A', 'CK', 100, NULL)"));
    exec(QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLTYPE, YSMONEY, GETEDMONEY) VALUES ('B', 'CK', 100, 30.25)"));
    exec(QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLTYPE, YSMONEY, GETEDMONEY) VALUES ('C', 'CK', NULL, 5)"));
    DataSet bills = dm_->query(QStringLiteral("SELECT * FROM BUSBILL WHERE BILLTYPE='CK' ORDER BY BILLCODE"));
    Tdm::CalcFields(bills);
    EXPECT_EQ(bills.value(0, QStringLiteral("NOGET")).value<Decimal>(), dec("100.0000"));
    EXPECT_EQ(bills.value(1, QStringLiteral("NOGET")).value<Decimal>(), dec("69.75"));
    EXPECT_FALSE(bills.value(2, QStringLiteral("NOGET")).isValid());
    // The column stays when the list is fetched again.
    dm_->reopen(bills);
    EXPECT_EQ(bills.value(1, QStringLiteral("NOGET")).value<Decimal>(), dec("69.75"));

    exec(QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('主仓库', 'S1', 3, 0.3333)"));
    DataSet stock = dm_->query(QStringLiteral("SELECT * FROM STOCKINFO"));
    // SPMONEY is SPQTY × SPPRICE: 3 × 0.3333 = 0.9999.
    Tdm::fdViewStockCalcFields(stock);
    EXPECT_EQ(stock.value(0, QStringLiteral("SPMONEY")).value<Decimal>(), dec("0.9999"));
}

class TdmGridLayouts : public TdmFixture {
protected:
    // Builds a layout from a column list; describe prints name@position:width, with a trailing
    // dash for a hidden column.
    static GridLayout columns(std::initializer_list<GridColumnLayout> list) {
        GridLayout l;
        l.columns = list;
        return l;
    }
    static QString describe(const GridLayout& l) {
        QStringList parts;
        for (const auto& c : l.columns)
            parts << QStringLiteral("%1@%2:%3%4").arg(c.fieldName).arg(c.position).arg(c.width).arg(c.visible ? "" : "-");
        return parts.join(QLatin1Char(' '));
    }
};

TEST_F(TdmGridLayouts, RestoresOrderWidthsAndVisibilityAndResetsOverWideColumns) {
    // SPNOTE is 850 wide, above the 800 limit.
    const GridLayout grid = columns({{QStringLiteral("SPCODE"), 0, 120, true},
                                     {QStringLiteral("SPNAME"), 1, 150, true},
                                     {QStringLiteral("SPKG"), 2, 90, true},
                                     {QStringLiteral("SPNOTE"), 3, 850, true}});
    // No file yet: every width 100.
    EXPECT_EQ(describe(dm_->GetDBGridCol(QStringLiteral("TfrmZlSp"), grid)),
              QStringLiteral("SPCODE@0:100 SPNAME@1:100 SPKG@2:100 SPNOTE@3:100"));

    // SPNAME at 801 resets to 100. Lower-case spcode matches SPCODE. GONE is not in the grid, so
    // it is dropped. SPNOTE is not in the file, so it follows at the end.
    const GridLayout stored = columns({{QStringLiteral("SPNAME"), 0, 801, true},
                                       {QStringLiteral("spcode"), 1, 800, true},
                                       {QStringLiteral("SPKG"), 2, 60, false},
                                       {QStringLiteral("GONE"), 3, 70, true}});
    ASSERT_TRUE(dm_->SaveDBGridCol(QStringLiteral("TfrmZlSp"), stored));
    // Layouts live under AppPath/GridDB/<form>.db as an ini file with a DBGridParams section.
    const QString file = session_.AppPath + QStringLiteral("GridDB/TfrmZlSp.db");
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(SysSetIni(file).hasSection(QStringLiteral("DBGridParams")));

    // Stored order first; a column the file does not know follows; above 800 becomes 100.
    EXPECT_EQ(describe(dm_->GetDBGridCol(QStringLiteral("TfrmZlSp"), grid)),
              QStringLiteral("SPNAME@0:100 SPCODE@1:800 SPKG@2:60- SPNOTE@3:100"));
    // With the grid's data closed nothing is read or written.
    EXPECT_EQ(describe(dm_->GetDBGridCol(QStringLiteral("TfrmZlSp"), grid, false)),
              QStringLiteral("SPCODE@0:100 SPNAME@1:100 SPKG@2:100 SPNOTE@3:100"));
    // With the grid's data closed, saving returns false and creates no file.
    EXPECT_FALSE(dm_->SaveDBGridCol(QStringLiteral("TfrmOther"), stored, false));
    EXPECT_FALSE(QFileInfo::exists(session_.AppPath + QStringLiteral("GridDB/TfrmOther.db")));
    // Saving again replaces the file whole.
    ASSERT_TRUE(dm_->SaveDBGridCol(QStringLiteral("TfrmZlSp"), columns({{QStringLiteral("SPKG"), 0, 70, true}})));
    // The new file knows only SPKG, which comes first at 70. The rest follow in grid order with
    // grid widths, except SPNOTE at 850, which resets to 100.
    EXPECT_EQ(describe(dm_->GetDBGridCol(QStringLiteral("TfrmZlSp"), grid)),
              QStringLiteral("SPKG@0:70 SPCODE@1:120 SPNAME@2:150 SPNOTE@3:100"));
}

TEST_F(TdmGridLayouts, LayoutNamesStayInsideTheLayoutFolder) {
    const GridLayout l = columns({{QStringLiteral("A"), 0, 50, true}});
    // Names with a parent step, either slash, or nothing at all are refused.
    for (const char* name : {"../escape", "a/b", "", "..\\x"}) {
        EXPECT_FALSE(dm_->SaveDBGridCol(QString::fromLatin1(name), l)) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(session_.AppPath + QStringLiteral("escape.db")));
    // A damaged file reads as no layout.
    QDir().mkpath(session_.gridLayoutDir());
    QFile f(session_.gridLayoutDir() + QStringLiteral("TfrmBad.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Ten bytes: two control bytes followed by garbage text. Reading them gives no layout, so A
    // gets width 100.
    f.write(QByteArray("\x00\x01garbage", 10));
    f.close();
    EXPECT_EQ(describe(dm_->GetDBGridCol(QStringLiteral("TfrmBad"), l)), QStringLiteral("A@0:100"));
}

}  // namespace
