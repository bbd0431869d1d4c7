// The definitions of the stock reports: the stock view, the in-out summary and the two movement
// details.

#include "reports/rules/report_catalog.h"
#include "reports/rules/report_filters.h"

namespace report {

namespace {

ReportColumn column(const char* field, const char* caption, NumberFormat format = NumberFormat::None,
                    bool sum = false, ColumnTone tone = ColumnTone::Plain) {
    ReportColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.format = format;
    c.footerSum = sum;
    c.tone = tone;
    return c;
}

// The page a definition belongs to: class, caption, layout and rights names, shared query, failure text.
ReportDefinition pageOf(const char* name, const char* caption, const char* rightsKey, const char* errorText) {
    ReportDefinition r;
    r.name = QString::fromLatin1(name);
    r.caption = QString::fromUtf8(caption);
    r.objectName = r.name.mid(1);  // TfrmInOutSum -> frmInOutSum
    r.rightsKey = QString::fromLatin1(rightsKey);
    r.sharedQuery = QStringLiteral("fd") + r.name.mid(4);
    r.errorText = QString::fromUtf8(errorText);
    return r;
}

QList<ReportFilter> detailFilters(bool withUnit);

// The movement details: receipt and issue lines of the period, one row per line, by approval choice.
ReportDefinition detailOf(ReportDefinition r, const char* select, bool withUnit) {
    r.dated = true;
    r.statement.select = QString::fromUtf8(select);
    r.statement.where = QStringLiteral(" WHERE 1=1 ");
    // Date, bill, line: each line once, in the order the bills were dated and numbered.
    r.statement.orderBy = QStringLiteral(" ORDER BY DDATE, BILLCODE, SH");
    r.approvalColumn = QStringLiteral("ISSH");
    r.filters = detailFilters(withUnit);
    return r;
}

// Codes and names read better a little wider than the grid's default.
void widen(QList<ReportColumn>& columns) {
    for (ReportColumn& c : columns)
        if (c.field.compare(QLatin1String("BILLCODE"), Qt::CaseInsensitive) == 0 ||
            c.field.compare(QLatin1String("SPNAME"), Qt::CaseInsensitive) == 0 ||
            c.field.compare(QLatin1String("CUSNAME"), Qt::CaseInsensitive) == 0)
            c.width = 150;
}

ReportFilter searchField(const char* key, const char* column, const char* caption) {
    ReportFilter f;
    f.key = QString::fromLatin1(key);
    f.caption = QString::fromUtf8(caption);
    f.column = QString::fromLatin1(column);
    f.match = FilterMatch::Search;
    return f;
}

// The receipt lines (positive) and issue lines (negated, NULL as 0) of the period, one row per line.
// The line number SH makes the order total; the grids do not show it.
const char* const kInOutDetailSelect =
    "SELECT * FROM  (SELECT a.ckname, a.BillCode,a.dDate, a.BillMan, '入库单' AS sType, a.ISSH, b.SH, "
    "b.SpQty, b.SpCode, b.SpName,b.SpKg, b.Spdw, b.SpColor, b.SpPinPai, b.SpSn FROM busbill a, busbill_2 b  "
    "WHERE a.BillCode=b.BillCode AND a.billtype='RK' and a.dDate BETWEEN :dDate1 AND :dDate2 UNION ALL "
    "SELECT a.ckname, a.BillCode,a.dDate, a.BillMan, '出库单' AS sType, a.ISSH, b.SH, "
    "(0-COALESCE(b.SpQty,0)) as SpQty, b.SpCode, b.SpName,b.SpKg, b.Spdw, b.SpColor, b.SpPinPai, b.SpSn "
    "FROM busbill a, busbill_2 b WHERE a.BillCode=b.BillCode AND a.BillType='CK' and a.dDate BETWEEN :dDate1 "
    "AND :dDate2) SPINOUT ";

const char* const kInOutDetailByUnitSelect =
    "SELECT * FROM  (SELECT a.ckname, a.BillCode, a.CusCode, a.CusName, a.DBillCode, a.MyBillCode,a.dDate, "
    "a.BillMan, '入库单' AS sType, a.ISSH, a.SHMAN, b.SH, b.SpQty, b.SpCode, b.SpName, b.SpPrice, b.jk, "
    "b.JKPrice, b.SpMoney, b.SpNote,b.SpKg, b.Spdw, b.SpColor, b.SpPinPai, b.SpSn FROM busbill a, busbill_2 "
    "b  "
    "WHERE a.BillCode=b.BillCode AND a.billtype='RK' and a.dDate BETWEEN :dDate1 AND :dDate2 UNION ALL "
    "SELECT a.ckname, a.BillCode, a.CusCode, a.CusName, a.DBillCode, a.MyBillCode,a.dDate, a.BillMan, "
    "'出库单' AS sType, a.ISSH, a.SHMAN, b.SH, (0-COALESCE(b.SpQty,0)) as SpQty, b.SpCode, b.SpName, "
    "b.SpPrice, b.jk, b.JKPrice, (0-COALESCE(b.SpMoney,0)) as SpMoney, b.SpNote,b.SpKg, b.Spdw, b.SpColor, "
    "b.SpPinPai, b.SpSn FROM busbill a, busbill_2 b  WHERE a.BillCode=b.BillCode AND a.billtype='CK' and "
    "a.dDate BETWEEN :dDate1 AND :dDate2  ) SPINOUT ";

// The filters of both movement details, the trading unit only on the per-unit page.
QList<ReportFilter> detailFilters(bool withUnit) {
    QList<ReportFilter> list = filters::GoodsSix(QString());
    list << filters::Warehouse(QStringLiteral("btnCK"), QStringLiteral("cbbCK"), QStringLiteral("仓库选择"),
                               QStringLiteral("CKNAME"), false)
         << filters::Employee(QStringLiteral("btnMan"), QStringLiteral("cbbMan"), QStringLiteral("经手人"),
                              QStringLiteral("BillMan"), false);
    if (withUnit)
        list << filters::TradingUnit(QStringLiteral("btnUnit"), QStringLiteral("cbbUnit"),
                                     QStringLiteral("单位名称"), QStringLiteral("CUSNAME"), false);
    return list;
}

}  // namespace

ReportDefinition StockViewReport() {
    ReportDefinition r = pageOf("TfrmViewStock", "库存查看", "mmViewStock", "异常信息：");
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
    r.statement.orderBy = QStringLiteral(" ORDER BY b.CKNAME, b.SPCODE");

    ReportFilter category;
    category.key = kStockClassKey;
    category.caption = QStringLiteral("商品类别");
    category.box = FilterBox::Category;
    category.column = QStringLiteral("a.ClassID");
    category.match = FilterMatch::CategoryTree;
    ReportFilter warehouse = filters::Warehouse(kStockWarehouseKey, kStockWarehouseKey,
                                                QStringLiteral("按仓库查"), QStringLiteral("b.CKNAME"), true);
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

    ReportColumn ck = column("CKNAME", "仓库名称");
    ck.captionTable = QStringLiteral("ZLCKINFO");
    ReportColumn money = column("SPMONEY", "库存金额", NumberFormat::Money, true, ColumnTone::Shaded);
    money.computed = ComputedValue::StockValue;
    r.columns = {
        column("IMCODE", "拼音简码"),
        ck,
        column("SPCOLOR", "商品颜色"),
        column("SPPINPAI", "品牌名称"),
        column("SPLOW", "库存下限", NumberFormat::Count),
        column("SPHI", "库存上限", NumberFormat::Count),
        column("SPSN", "条形码"),
        column("SPCODE", "商品编码"),
        column("SPNAME", "商品名称"),
        column("SPKG", "规格型号"),
        column("SPDW", "计量单位"),
        column("SPQTY", "库存数量", NumberFormat::Count, true, ColumnTone::Shaded),
        column("SPPRICE", "平均成本", NumberFormat::Price, false, ColumnTone::Shaded),
        money,
        column("SPSTATE", "使用状态"),
        column("SPNOTE", "备注说明"),
    };
    widen(r.columns);
    r.printKind = TBillType::btViewStock;
    return r;
}

ReportDefinition InOutSumReport() {
    ReportDefinition r =
        pageOf("TfrmInOutSum", "进出存汇总", "mmInOutSum", "生成商品进出存汇总表出错,请重试：");
    r.errorAsWarning = true;
    r.note = QStringLiteral("未审核单据不在汇总范围");
    r.dated = true;
    r.statement.select = QStringLiteral(
        "SELECT T.spcode,T.spname,T.spkg,T.spdw,T.spcolor,T.sppinpai, T.spsn,T.ckname,SUM(T.CKJHQTY) AS "
        "CKJHQTY,"
        "SUM(T.CKJHMONEY) AS CKJHMONEY,SUM(T.SXCHQTY) AS SXCHQTY, SUM(T.SXCHMONEY) AS SXCHMONEY,"
        "SUM(T.CKJHQTY)-SUM(T.SXCHQTY) AS THISQTY,max(S.SpQty) AS NOWQTY  FROM (SELECT a.SpCode,a.SpName, "
        "a.SpKg ,"
        "a.SpDW ,a.SpColor, a.SpPinPai, a.SpSn,b.ckname ,SUM(a.SpQty) as CKJHQty,SUM(a.SpMoney) AS CKJHMoney,"
        "SUM(0) AS SXCHQty,SUM(0) AS SXCHMoney  FROM BUSBILL b, BUSBILL_2 a WHERE b.BillType='RK' AND "
        "a.billcode=b.billcode and b.issh=true and b.dDate BETWEEN :dDate1  AND :dDate2 GROUP BY "
        "a.SpCode,a.spname,"
        "a.spkg,a.spdw,a.spcolor, a.SpPinPai, a.SpSn, b.ckname UNION ALL SELECT "
        "e.SpCode,e.SpName,e.SpKg,e.SpDW,"
        "e.SpColor,e.SpPinPai, e.SpSn,f.ckname,SUM(0) AS CKJHQty,SUM(0) AS CKJHMoney,SUM(e.SpQty) AS SXCHQty,"
        "SUM(e.SpMoney) AS SXCHMoney  FROM BUSBILL f, BUSBILL_2 e WHERE f.BillType='CK' and "
        "e.billcode=f.billcode "
        "and f.issh=true and f.dDate BETWEEN :dDate1  AND :dDate2 GROUP BY e.spcode,e.spname,e.spkg,e.spdw,"
        "e.spcolor,e.SpPinPai, e.SpSn, f.ckname) T, STOCKINFO S ");
    r.statement.where = QStringLiteral(" WHERE S.ckname=T.ckname AND T.spcode=S.SpCode ");
    r.statement.groupBy =
        QStringLiteral(" GROUP BY T.spcode,T.spname,T.spkg,T.spdw,T.spcolor,T.ckname, T.sppinpai, T.spsn ");
    // Goods code, warehouse, then the other grouped columns: every row has its own place.
    r.statement.orderBy = QStringLiteral(
        " ORDER BY T.spcode, T.ckname, T.spname, T.spkg, T.spdw, T.spcolor, T.sppinpai, T.spsn");

    QList<ReportFilter> goods = filters::GoodsSix(QStringLiteral("T."), /*colourTrimmed=*/false);
    goods.insert(4, filters::Warehouse(QStringLiteral("btnCK"), QStringLiteral("cbbCK"),
                                       QStringLiteral("仓库选择"), QStringLiteral("T.ckname"), false));
    r.filters = goods;

    r.columns = {
        column("SPCODE", "商品编码"),
        column("SPNAME", "商品名称"),
        column("SPKG", "规格型号"),
        column("SPDW", "单位"),
        column("SPCOLOR", "颜色"),
        column("SPPINPAI", "品牌"),
        column("SPSN", "条形码"),
        column("CKNAME", "仓库名称"),
        column("CKJHQTY", "入库总数量", NumberFormat::Count, true),
        column("CKJHMONEY", "入库总金额", NumberFormat::Money, true),
        column("SXCHQTY", "出库总数量", NumberFormat::Count, true),
        column("SXCHMONEY", "出库总金额", NumberFormat::Money, true),
        column("THISQTY", "本期结余总数量", NumberFormat::Count, true, ColumnTone::Alert),
        column("NOWQTY", "现有库存数量", NumberFormat::Count, true, ColumnTone::Alert),
    };
    widen(r.columns);
    return r;
}

ReportDefinition InOutDetailReport() {
    ReportDefinition r = detailOf(
        pageOf("TfrmInOutDetail", "库存出入明细报表", "mmJXCDetail", "生成商品出入库明细报表错误,请重试："),
        kInOutDetailSelect, false);
    r.columns = {
        column("ckname", "仓库名称"),
        column("billcode", "单据编号"),
        column("billman", "经手人"),
        column("sType", "单据类型"),
        column("SpQty", "数量变动", NumberFormat::Count, true),
        column("SpCode", "商品编码"),
        column("SpName", "商品名称"),
        column("SpKG", "规格型号"),
        column("Spdw", "单位"),
        column("SpColor", "颜色"),
        column("SpPinPai", "品牌"),
        column("SpSN", "条形码"),
        column("ISSH", "审核状态"),
        column("DDATE", "业务日期"),
    };
    widen(r.columns);
    r.printKind = TBillType::btInOutDetail;
    return r;
}

ReportDefinition InOutDetailByUnitReport() {
    ReportDefinition r = detailOf(pageOf("TfrmInOutDetailByUnit", "往来单位出入库明细", "mmInOutDetailByUnit",
                                         "生成往来单位出入库明细报表错误,请重试："),
                                  kInOutDetailByUnitSelect, true);
    r.columns = {
        column("CKNAME", "仓库名称"),
        column("BILLCODE", "单据编号"),
        column("CUSCODE", "往来单位编码"),
        column("CUSNAME", "往来单位名称"),
        column("DBILLCODE", "订单号码"),
        column("MYBILLCODE", "自定义单号"),
        column("DDATE", "业务日期"),
        column("BILLMAN", "经手人"),
        column("STYPE", "单据类型"),
        column("ISSH", "审核状态"),
        column("SHMAN", "审核人"),
        column("SPQTY", "数量", NumberFormat::Count, true),
        column("SPCODE", "商品编码"),
        column("SPNAME", "商品名称"),
        column("SPPRICE", "单价", NumberFormat::Price),
        column("JK", "折扣", NumberFormat::Price),
        column("JKPRICE", "折后价", NumberFormat::Price),
        column("SPMONEY", "金额", NumberFormat::Money, true),
        column("SPNOTE", "备注说明"),
        column("SPKG", "规格型号"),
        column("SPDW", "单位"),
        column("SPCOLOR", "颜色"),
        column("SPPINPAI", "品牌"),
        column("SPSN", "条形码"),
    };
    widen(r.columns);
    r.printKind = TBillType::btInOutDetailByUnit;
    return r;
}

}  // namespace report
