// The definitions of the stock reports: the stock view, the in-out summary and the two movement
// details.

#include "reports/rules/report_builders.h"
#include "reports/rules/report_catalog.h"
#include "reports/rules/report_filters.h"

namespace report {

namespace {

using build::Column;
using build::PageOf;
using build::Widen;

// Declared ahead because detailOf, which is defined before it, fills its filter list with it.
QList<ReportFilter> detailFilters(bool withUnit);

// The movement details: receipt lines (positive) and issue lines (negated, NULL as 0) of the
// period, one row per line, by approval choice; by unit with the bill's trading unit and the
// line's price and money. Date, bill, line: each line once, in the order the bills were dated and
// numbered (the line number SH makes the order total; the grids do not show it).
NarrowGrouping movementLines(bool byUnit) {
    // Builds the source of one bill type. Both sources share the bill and line tables and the
    // period bound as :dDate1 and :dDate2. They differ only in the type code, the caption and the
    // quantity and money expressions. byUnit is read through the reference capture.
    auto source = [&](const char* type, const char* caption, const char* qty, const char* money) {
        LineSource s;
        s.from = QStringLiteral(" FROM BUSBILL a, BUSBILL_2 b");
        // The type code is spliced into the text with arg, and only the literals RK and CK passed
        // below reach it; the dates stay bound parameters.
        s.where = QStringLiteral(
                      " WHERE a.BillCode=b.BillCode AND a.BillType='%1' AND a.dDate BETWEEN :dDate1 AND "
                      ":dDate2")
                      .arg(QString::fromLatin1(type));
        // The values are the caption, the approval flag, the quantity and, per unit, the money, in
        // the same order as the names in lineValues below.
        s.values =
            QStringList{QString::fromUtf8(caption), QStringLiteral("a.ISSH"), QString::fromLatin1(qty)};
        if (byUnit) s.values << QString::fromLatin1(money);
        return s;
    };
    NarrowGrouping g;
    g.grouped = false;
    g.lineAlias = QStringLiteral("b");
    // Issues are negated with NULL read as 0. An issue of 5 reads -5, and an issue with no
    // quantity reads 0, while a receipt's quantity passes unchanged, NULL included.
    g.sources = {source("RK", "'入库单'", "b.SpQty", "b.SpMoney"),
                 source("CK", "'出库单'", "(0-COALESCE(b.SpQty,0))", "(0-COALESCE(b.SpMoney,0))")};
    // The keys read the bill's date and number and the line number; of the three, only BILLCODE
    // has the third entry, x.BILLCODE.
    g.keys = {
        GroupingKey{QStringLiteral("DDATE"), QStringLiteral("a.dDate"), QString()},
        GroupingKey{QStringLiteral("BILLCODE"), QStringLiteral("a.BillCode"), QStringLiteral("x.BILLCODE")},
        GroupingKey{QStringLiteral("SH"), QStringLiteral("b.SH"), QString()}};
    g.lineValues = QStringList{QStringLiteral("STYPE"), QStringLiteral("ISSH"), QStringLiteral("SPQTY")};
    if (byUnit) g.lineValues << QStringLiteral("SPMONEY");
    g.order = QStringList{QStringLiteral("DDATE"), QStringLiteral("BILLCODE"), QStringLiteral("SH")};
    // Header fields are read under h. and line fields under x. Together with the keys and
    // lineValues, they supply every name in both column lists below.
    const char* const header[] = {"CKNAME",     "CUSCODE", "CUSNAME", "DBILLCODE",
                                  "MYBILLCODE", "BILLMAN", "SHMAN"};
    const char* const line[] = {"SPCODE", "SPNAME", "SPPRICE", "JK",       "JKPRICE", "SPNOTE",
                                "SPKG",   "SPDW",   "SPCOLOR", "SPPINPAI", "SPSN"};
    for (const char* f : header)
        g.fetched << FetchedColumn{QString::fromLatin1(f), QStringLiteral("h.") + QString::fromLatin1(f)};
    for (const char* f : line)
        g.fetched << FetchedColumn{QString::fromLatin1(f), QStringLiteral("x.") + QString::fromLatin1(f)};
    const char* const detail[] = {"CKNAME", "BILLCODE", "DDATE",   "BILLMAN",  "STYPE",
                                  "ISSH",   "SH",       "SPQTY",   "SPCODE",   "SPNAME",
                                  "SPKG",   "SPDW",     "SPCOLOR", "SPPINPAI", "SPSN"};
    const char* const perUnit[] = {"CKNAME",     "BILLCODE", "CUSCODE", "CUSNAME",  "DBILLCODE",
                                   "MYBILLCODE", "DDATE",    "BILLMAN", "STYPE",    "ISSH",
                                   "SHMAN",      "SH",       "SPQTY",   "SPCODE",   "SPNAME",
                                   "SPPRICE",    "JK",       "JKPRICE", "SPMONEY",  "SPNOTE",
                                   "SPKG",       "SPDW",     "SPCOLOR", "SPPINPAI", "SPSN"};
    // The per-unit list is the detail list plus the trading unit, the order and own bill numbers,
    // the approver, price, discount, discounted price, money and note.
    if (byUnit)
        for (const char* f : perUnit) g.columns << QString::fromLatin1(f);
    else
        for (const char* f : detail) g.columns << QString::fromLatin1(f);
    return g;
}

// Takes the page by value and adds what both details share; the callers then set the column list
// and print kind. The approval column is the header's a.ISSH, the same expression each source
// reads into ISSH.
ReportDefinition detailOf(ReportDefinition r, bool withUnit) {
    r.dated = true;
    r.statement.grouping = movementLines(withUnit);
    r.approvalColumn = QStringLiteral("a.ISSH");
    r.filters = detailFilters(withUnit);
    return r;
}

// Builds a free-text search filter. StockViewReport later points every one of these except IMCode
// at a goods field's display name for its caption.
ReportFilter searchField(const char* key, const char* column, const char* caption) {
    ReportFilter f;
    f.key = QString::fromLatin1(key);
    f.caption = QString::fromUtf8(caption);
    f.column = QString::fromLatin1(column);
    f.match = FilterMatch::Search;
    return f;
}

// The filters of both movement details, the trading unit only on the per-unit page.
QList<ReportFilter> detailFilters(bool withUnit) {
    // In the details b is the line table BUSBILL_2, so the goods filters compare the attributes
    // copied on the line, while warehouse and handler compare the bill header a.
    QList<ReportFilter> list = filters::GoodsSix(QStringLiteral("b."));
    list << filters::Warehouse(QStringLiteral("btnCK"), QStringLiteral("cbbCK"), QStringLiteral("仓库选择"),
                               QStringLiteral("a.CKNAME"), false)
         << filters::Employee(QStringLiteral("btnMan"), QStringLiteral("cbbMan"), QStringLiteral("经手人"),
                              QStringLiteral("a.BillMan"), false);
    // Only the per-unit page gets the trading-unit filter, on the header's CUSNAME.
    if (withUnit)
        list << filters::TradingUnit(QStringLiteral("btnUnit"), QStringLiteral("cbbUnit"),
                                     QStringLiteral("单位名称"), QStringLiteral("a.CUSNAME"), false);
    return list;
}

// The in-out summary: approved receipt and issue lines of the period per goods attributes as
// copied on the line and warehouse, only where the warehouse holds a stock row of the goods code;
// the current stock beside. The filters compare the line (a) and its bill (b).
NarrowGrouping inOutGrouping() {
    auto source = [](const char* type, const char* qtyIn, const char* moneyIn, const char* qtyOut,
                     const char* moneyOut) {
        LineSource s;
        // The aliases are the reverse of the details: here a is the line table and b the bill,
        // which is why lineAlias and the goods filters use a. The inner join with STOCKINFO on
        // warehouse and code drops lines whose warehouse has no stock row for that code.
        s.from = QStringLiteral(
            " FROM BUSBILL b JOIN BUSBILL_2 a ON a.BillCode=b.BillCode JOIN STOCKINFO S ON S.CKNAME=b.CKNAME "
            "AND S.SPCODE=a.SpCode");
        // b.IsSH=TRUE restricts the summary to approved bills; unlike the details, InOutSumReport
        // sets no approval column.
        s.where =
            QStringLiteral(" WHERE b.BillType='%1' AND b.IsSH=TRUE AND b.dDate BETWEEN :dDate1 AND :dDate2")
                .arg(QString::fromLatin1(type));
        // The values are received quantity and money, issued quantity and money, and the stock
        // row's current quantity, in the order of lineValues.
        s.values =
            QStringList{QString::fromLatin1(qtyIn), QString::fromLatin1(moneyIn), QString::fromLatin1(qtyOut),
                        QString::fromLatin1(moneyOut), QStringLiteral("S.SpQty")};
        return s;
    };
    NarrowGrouping g;
    g.lineAlias = QStringLiteral("a");
    // Receipts fill only the in columns and issues only the out columns, each with 0 on the other
    // side. A group with receipts of 10 and 4 and one issue of 3 therefore sums to CKJHQTY 14 and
    // SXCHQTY 3.
    g.sources = {source("RK", "a.SpQty", "a.SpMoney", "0", "0"),
                 source("CK", "0", "0", "a.SpQty", "a.SpMoney")};
    for (const char* field : {"SPCODE", "SPNAME", "SPKG", "SPDW", "SPCOLOR", "SPPINPAI", "SPSN"}) {
        const QString f = QString::fromLatin1(field);
        g.keys << GroupingKey{f, QStringLiteral("a.") + f, QStringLiteral("x.") + f};
    }
    // The warehouse key comes from the bill header, b.CKNAME.
    g.keys << GroupingKey{QStringLiteral("CKNAME"), QStringLiteral("b.CKNAME"), QStringLiteral("h.CKNAME")};
    g.lineValues = {QStringLiteral("CKJHQTY"), QStringLiteral("CKJHMONEY"), QStringLiteral("SXCHQTY"),
                    QStringLiteral("SXCHMONEY"), QStringLiteral("STOCKQTY")};
    // Only the first four line values are summed; STOCKQTY is left to the MAX below.
    for (int i = 0; i < 4; ++i)
        g.values << GroupingValue{g.lineValues.at(i), QStringLiteral("SUM(%1)").arg(g.lineValues.at(i))};
    // THISQTY nets the period's movements only, so 14 in and 3 out gives 11. NOWQTY is the stock
    // row's present quantity. Every line of a group joins the stock row of the same warehouse and
    // code, so MAX reports that quantity once, where a sum would add it once per line.
    g.values << GroupingValue{QStringLiteral("THISQTY"), QStringLiteral("SUM(CKJHQTY)-SUM(SXCHQTY)")}
             << GroupingValue{QStringLiteral("NOWQTY"), QStringLiteral("MAX(STOCKQTY)")};
    // Goods code, warehouse, then the other grouped columns: every row has its own place.
    g.order = QStringList{QStringLiteral("SPCODE"),   QStringLiteral("CKNAME"), QStringLiteral("SPNAME"),
                          QStringLiteral("SPKG"),     QStringLiteral("SPDW"),   QStringLiteral("SPCOLOR"),
                          QStringLiteral("SPPINPAI"), QStringLiteral("SPSN")};
    // Keys then values gives SPCODE through SPSN, CKNAME, the four sums, THISQTY and NOWQTY, the
    // same order as the captions InOutSumReport lists.
    for (const GroupingKey& k : g.keys) g.columns << k.field;
    for (const GroupingValue& v : g.values) g.columns << v.field;
    return g;
}

}  // namespace

ReportDefinition StockViewReport() {
    ReportDefinition r = PageOf("TfrmViewStock", "库存查看", "mmViewStock", "异常信息：");
    r.errorAsWarning = true;
    r.statement.select = QStringLiteral(
        "SELECT a.SpNote, a.SpState,a.imcode, b.CKName, b.SpColor,b.SpPinPai,a.SpLow,a.SpHI, b.SpSN "
        ",b.SpCode, "
        "b.SpName,b.SpKg, b.SpDw, b.SpQty, b.SpPrice FROM StockInfo b LEFT JOIN ZlSpInfo a ON "
        "a.SpCode=b.SpCode");
    // The condition keeps the inner join's rows; the join's written order makes the stock rows the
    // outer stream, so the engine walks the primary-key index in the page's order (warehouse, goods
    // code) and stops after a page instead of sorting every stock row first.
    r.statement.where = QStringLiteral(" WHERE a.SpCode=b.SpCode");
    // Sorts by warehouse then goods code, the index order the comment above relies on.
    r.statement.orderBy = QStringLiteral(" ORDER BY b.CKNAME, b.SPCODE");

    // The category filter matches a.ClassID through the category tree; the stock view sets its key
    // to the chosen node's MainKey.
    ReportFilter category;
    category.key = kStockClassKey;
    category.caption = QStringLiteral("商品类别");
    category.box = FilterBox::Category;
    category.column = QStringLiteral("a.ClassID");
    category.match = FilterMatch::CategoryTree;
    // The same key names both the filter and its box; addWarehouse sets it from the warehouse
    // box's text.
    ReportFilter warehouse = filters::Warehouse(kStockWarehouseKey, kStockWarehouseKey,
                                                QStringLiteral("按仓库查"), QStringLiteral("b.CKNAME"), true);
    // Both flags are set by LoadStockData from the session. The zero flag's condition reads NULL
    // as 0, so rows with no quantity are hidden too. The active flag keeps only goods whose state
    // is true.
    r.filters = {
        filters::Flag(kShowZeroKey, QStringLiteral("不显示库存数量为0的记录"),
                      QStringLiteral(" and COALESCE(b.SpQty,0) <> 0 ")),
        category,
        warehouse,
        searchField("SpCode", "b.SpCode", "商品编码"),
        searchField("SpName", "b.SpName", "商品名称"),
        searchField("SpKg", "b.SpKg", "规格型号"),
        searchField("SpDW", "b.SpDW", "单位"),
        searchField("SpPinPai", "b.SpPinPai", "品牌名称"),
        searchField("SpColor", "b.SpColor", "颜色"),
        searchField("SpSn", "b.SpSn", "条形码"),
        searchField("SpNote", "a.SpNote", "备注说明"),
        searchField("IMCode", "a.IMCode", "拼音简码"),
        filters::Flag(kActiveOnlyKey, QStringLiteral("库存窗口不显示已停用商品"),
                      QStringLiteral(" AND a.SpState=True")),
    };
    // The search fields take their captions from the goods fields' display names (拼音简码 is fixed).
    for (ReportFilter& f : r.filters)
        if (f.match == FilterMatch::Search && f.key != QLatin1String("IMCode"))
            f.captionField = f.key.toUpper();

    ReportColumn ck = Column("CKNAME", "仓库名称");
    ck.captionTable = QStringLiteral("ZLCKINFO");
    // The select has no money field, so this column's value comes from the stock-value computation
    // set on the next line.
    ReportColumn money = Column("SPMONEY", "库存金额", NumberFormat::Money, true, ColumnTone::Shaded);
    money.computed = ComputedValue::StockValue;
    r.columns = {
        Column("IMCODE", "拼音简码"),
        ck,
        Column("SPCOLOR", "商品颜色"),
        Column("SPPINPAI", "品牌名称"),
        Column("SPLOW", "库存下限", NumberFormat::Count),
        Column("SPHI", "库存上限", NumberFormat::Count),
        Column("SPSN", "条形码"),
        Column("SPCODE", "商品编码"),
        Column("SPNAME", "商品名称"),
        Column("SPKG", "规格型号"),
        Column("SPDW", "计量单位"),
        Column("SPQTY", "库存数量", NumberFormat::Count, true, ColumnTone::Shaded),
        Column("SPPRICE", "平均成本", NumberFormat::Price, false, ColumnTone::Shaded),
        money,
        Column("SPSTATE", "使用状态"),
        Column("SPNOTE", "备注说明"),
    };
    Widen(r.columns);
    // PrintRecord in the stock view prints with this same kind.
    r.printKind = TBillType::btViewStock;
    return r;
}

ReportDefinition InOutSumReport() {
    ReportDefinition r =
        PageOf("TfrmInOutSum", "进出存汇总", "mmInOutSum", "生成商品进出存汇总表出错,请重试：");
    r.errorAsWarning = true;
    // The note matches the b.IsSH=TRUE condition in both sources.
    r.note = QStringLiteral("未审核单据不在汇总范围");
    // The sources bound the bill date by :dDate1 and :dDate2.
    r.dated = true;
    r.statement.grouping = inOutGrouping();

    QList<ReportFilter> goods = filters::GoodsSix(QStringLiteral("a."), /*colourTrimmed=*/false);
    // The warehouse filter goes in as the fifth entry and compares the bill header's b.CKNAME.
    goods.insert(4, filters::Warehouse(QStringLiteral("btnCK"), QStringLiteral("cbbCK"),
                                       QStringLiteral("仓库选择"), QStringLiteral("b.CKNAME"), false));
    r.filters = goods;

    r.columns = {
        Column("SPCODE", "商品编码"),
        Column("SPNAME", "商品名称"),
        Column("SPKG", "规格型号"),
        Column("SPDW", "单位"),
        Column("SPCOLOR", "颜色"),
        Column("SPPINPAI", "品牌"),
        Column("SPSN", "条形码"),
        Column("CKNAME", "仓库名称"),
        Column("CKJHQTY", "入库总数量", NumberFormat::Count, true),
        Column("CKJHMONEY", "入库总金额", NumberFormat::Money, true),
        Column("SXCHQTY", "出库总数量", NumberFormat::Count, true),
        Column("SXCHMONEY", "出库总金额", NumberFormat::Money, true),
        Column("THISQTY", "本期结余总数量", NumberFormat::Count, true, ColumnTone::Alert),
        Column("NOWQTY", "现有库存数量", NumberFormat::Count, true, ColumnTone::Alert),
    };
    Widen(r.columns);
    return r;
}

ReportDefinition InOutDetailReport() {
    ReportDefinition r = detailOf(
        PageOf("TfrmInOutDetail", "库存出入明细报表", "mmJXCDetail", "生成商品出入库明细报表错误,请重试："),
        false);
    // Lists every grouping column but SH, in another order and with mixed-case names.
    r.columns = {
        Column("ckname", "仓库名称"),
        Column("billcode", "单据编号"),
        Column("billman", "经手人"),
        Column("sType", "单据类型"),
        Column("SpQty", "数量变动", NumberFormat::Count, true),
        Column("SpCode", "商品编码"),
        Column("SpName", "商品名称"),
        Column("SpKG", "规格型号"),
        Column("Spdw", "单位"),
        Column("SpColor", "颜色"),
        Column("SpPinPai", "品牌"),
        Column("SpSN", "条形码"),
        Column("ISSH", "审核状态"),
        Column("DDATE", "业务日期"),
    };
    Widen(r.columns);
    r.printKind = TBillType::btInOutDetail;
    return r;
}

ReportDefinition InOutDetailByUnitReport() {
    ReportDefinition r = detailOf(PageOf("TfrmInOutDetailByUnit", "往来单位出入库明细", "mmInOutDetailByUnit",
                                         "生成往来单位出入库明细报表错误,请重试："),
                                  true);
    // Lists every per-unit grouping column but SH, in the grouping's order.
    r.columns = {
        Column("CKNAME", "仓库名称"),
        Column("BILLCODE", "单据编号"),
        Column("CUSCODE", "往来单位编码"),
        Column("CUSNAME", "往来单位名称"),
        Column("DBILLCODE", "订单号码"),
        Column("MYBILLCODE", "自定义单号"),
        Column("DDATE", "业务日期"),
        Column("BILLMAN", "经手人"),
        Column("STYPE", "单据类型"),
        Column("ISSH", "审核状态"),
        Column("SHMAN", "审核人"),
        Column("SPQTY", "数量", NumberFormat::Count, true),
        Column("SPCODE", "商品编码"),
        Column("SPNAME", "商品名称"),
        Column("SPPRICE", "单价", NumberFormat::Price),
        Column("JK", "折扣", NumberFormat::Price),
        Column("JKPRICE", "折后价", NumberFormat::Price),
        Column("SPMONEY", "金额", NumberFormat::Money, true),
        Column("SPNOTE", "备注说明"),
        Column("SPKG", "规格型号"),
        Column("SPDW", "单位"),
        Column("SPCOLOR", "颜色"),
        Column("SPPINPAI", "品牌"),
        Column("SPSN", "条形码"),
    };
    Widen(r.columns);
    r.printKind = TBillType::btInOutDetailByUnit;
    return r;
}

}  // namespace report
