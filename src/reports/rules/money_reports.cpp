// The definitions of the money reports: receivables and payables per trading unit (应收款统计,
// 应付款统计) and the profit of issue lines and issue bills (商品利润明细, 整张出库单利润统计).

#include "reports/rules/report_builders.h"
#include "reports/rules/report_catalog.h"
#include "reports/rules/report_filters.h"

namespace report {

namespace {

using build::Column;
using build::PageOf;
using build::Widen;

const QString kApprovedOnlyNote = QStringLiteral("提醒：未审核单据不在统计范围内");

// A column or filter caption taken from the display names of a bill field on the issue ("SXCH") or
// receipt ("CKJH") pages.
ReportColumn billFieldColumn(const char* field, const char* caption, const char* flag) {
    ReportColumn c = Column(field, caption);
    c.captionTable = QStringLiteral("BUSBILL");
    c.captionFlag = QString::fromLatin1(flag);
    return c;
}

ReportFilter billFieldCaption(ReportFilter f, const char* field, const char* flag) {
    f.captionField = QString::fromLatin1(field);
    f.captionTable = QStringLiteral("BUSBILL");
    f.captionFlag = QString::fromLatin1(flag);
    return f;
}

// The totals per trading unit of the approved bills of one type in the period. What is still
// outstanding counts a bill without a received (paid) amount as nothing received: leaving such a
// bill out of the sum would show the unit owing less than its bills say.
ReportDefinition outstandingOf(ReportDefinition r, const char* type, const char* flag, const char* due,
                               const char* settled, const char* open) {
    r.dated = true;
    // Grouped over the narrowed unit code and name, shown from one bill of each unit.
    NarrowGrouping g;
    g.rowTable = QStringLiteral("BUSBILL");
    g.lineAlias = QStringLiteral("a");
    LineSource bills;
    bills.from = QStringLiteral(" FROM BusBill a");
    bills.where = QStringLiteral(" WHERE ISSH=TRUE AND BillType='%1' AND dDate BETWEEN :dDate1 AND :dDate2")
                      .arg(QLatin1String(type));
    bills.values =
        QStringList{QStringLiteral("BillMoney"), QStringLiteral("YhMoney"), QStringLiteral("YsMoney"),
                    QStringLiteral("GetedMoney"), QStringLiteral("YsMoney-COALESCE(GetedMoney,0)")};
    g.sources = {bills};
    g.keys = {
        GroupingKey{QStringLiteral("CUSCODE"), QStringLiteral("a.CusCode"), QStringLiteral("x.CUSCODE")},
        GroupingKey{QStringLiteral("CUSNAME"), QStringLiteral("a.CusName"), QStringLiteral("x.CUSNAME")}};
    g.lineValues =
        QStringList{QStringLiteral("BILLMONEY"), QStringLiteral("YHMONEY"), QStringLiteral("YSMONEY"),
                    QStringLiteral("GETEDMONEY"), QStringLiteral("NOGET")};
    for (int i = 0; i < 4; ++i)
        g.values << GroupingValue{g.lineValues.at(i), QStringLiteral("SUM(%1)").arg(g.lineValues.at(i))};
    g.values << GroupingValue{QStringLiteral("NOGETMONEY"), QStringLiteral("SUM(NOGET)")};
    g.order = QStringList{QStringLiteral("CUSCODE"), QStringLiteral("CUSNAME")};
    g.columns = g.order;
    for (const GroupingValue& v : g.values) g.columns << v.field;
    r.statement.grouping = g;
    ReportFilter unit = filters::TradingUnit(QStringLiteral("btnUnit"), QStringLiteral("cbbUnit"),
                                             QStringLiteral("单位名称"), QStringLiteral("CusName"), false);
    unit.typing = false;
    r.filters = {billFieldCaption(unit, "CUSNAME", flag)};
    const NumberFormat M = NumberFormat::Money;
    r.captionTable.clear();
    r.columns = {
        billFieldColumn("CUSCODE", "单位编码", flag),
        billFieldColumn("CUSNAME", "单位名称", flag),
        Column("BILLMONEY", "单据总金额", M, true),
        Column("YHMONEY", "优惠总金额", M, true),
        Column("YSMONEY", due, M, true),
        Column("GETEDMONEY", settled, M, true),
        Column("NOGETMONEY", open, M, true),
    };
    Widen(r.columns);
    r.note = kApprovedOnlyNote;
    return r;
}

// The approved issue lines of the period whose goods are still listed.
LineSource approvedIssueLines(const QStringList& values) {
    LineSource s;
    s.from = QStringLiteral(" FROM BUSBILL a, BUSBILL_2 b, ZLSPINFO c");
    s.where = QStringLiteral(
        " WHERE a.BillType='CK' AND a.BillCode=b.BillCode AND a.ISSH=TRUE AND b.SpCode=c.SpCode AND "
        "a.dDate BETWEEN :dDate1 AND :dDate2");
    s.values = values;
    return s;
}

// Line profits: each approved issue line with its cost and profit. Date, bill, line: the key of
// the lines makes the order total; texts and prices read back for the rows shown.
NarrowGrouping lineProfits() {
    NarrowGrouping g;
    g.grouped = false;
    g.lineAlias = QStringLiteral("b");
    g.sources = {approvedIssueLines({QStringLiteral("b.SpQty"), QStringLiteral("b.JK"),
                                     QStringLiteral("b.SpMoney"), QStringLiteral("b.SpInMoney"),
                                     QStringLiteral("COALESCE(b.SpMoney,0)-COALESCE(b.SpInMoney,0)")})};
    g.lineValues = QStringList{QStringLiteral("SPQTY"), QStringLiteral("JK"), QStringLiteral("SPMONEY"),
                               QStringLiteral("SPINMONEY"), QStringLiteral("MYMONEY")};
    g.keys = {
        GroupingKey{QStringLiteral("DDATE"), QStringLiteral("a.dDate"), QString()},
        GroupingKey{QStringLiteral("BILLCODE"), QStringLiteral("b.BillCode"), QStringLiteral("x.BILLCODE")},
        GroupingKey{QStringLiteral("SH"), QStringLiteral("b.SH"), QString()}};
    g.order = QStringList{QStringLiteral("DDATE"), QStringLiteral("BILLCODE"), QStringLiteral("SH")};
    for (const char* f : {"CUSCODE", "CUSNAME", "BILLMAN"})
        g.fetched << FetchedColumn{QString::fromLatin1(f), QStringLiteral("h.") + QString::fromLatin1(f)};
    for (const char* f :
         {"SPCODE", "SPNAME", "SPKG", "SPDW", "SPPINPAI", "SPCOLOR", "SPSN", "SPPRICE", "JKPRICE"})
        g.fetched << FetchedColumn{QString::fromLatin1(f), QStringLiteral("x.") + QString::fromLatin1(f)};
    g.fetched << FetchedColumn{QStringLiteral("MYPRICE"), QStringLiteral("x.SPINPRICE")};
    for (const char* f : {"DDATE", "BILLCODE", "CUSCODE",  "CUSNAME", "BILLMAN",   "SPCODE", "SPNAME",
                          "SPKG",  "SPDW",     "SPPINPAI", "SPCOLOR", "SPSN",      "SPQTY",  "SPPRICE",
                          "JK",    "JKPRICE",  "SPMONEY",  "MYPRICE", "SPINMONEY", "MYMONEY"})
        g.columns << QString::fromLatin1(f);
    return g;
}

// Bill profits: one row per approved issue bill of the period, its lines' cost summed. The bill
// code is the key of the bill, so grouping by it alone forms the same groups as grouping by every
// header column shown; those are read back from the bill.
NarrowGrouping billProfits() {
    NarrowGrouping g;
    g.lineAlias = QStringLiteral("b");
    LineSource lines;
    lines.from = QStringLiteral(" FROM BUSBILL a, BUSBILL_2 b");
    lines.where = QStringLiteral(
        " WHERE a.BillType='CK' AND a.BillCode=b.BillCode AND a.ISSH=TRUE AND a.dDate BETWEEN :dDate1 AND "
        ":dDate2");
    lines.values = QStringList{QStringLiteral("COALESCE(b.SpInMoney,0)"), QStringLiteral("a.BillMoney"),
                               QStringLiteral("a.YhMoney"), QStringLiteral("a.YsMoney")};
    g.sources = {lines};
    g.lineValues = QStringList{QStringLiteral("LINECOST"), QStringLiteral("BILLMONEY"),
                               QStringLiteral("YHMONEY"), QStringLiteral("YSMONEY")};
    g.keys = {
        GroupingKey{QStringLiteral("DDATE"), QStringLiteral("a.dDate"), QString()},
        GroupingKey{QStringLiteral("BILLCODE"), QStringLiteral("a.BillCode"), QStringLiteral("x.BILLCODE")}};
    // The header's amounts are the same on each line of the bill.
    g.values = {
        GroupingValue{QStringLiteral("BILLMONEY"), QStringLiteral("MAX(BILLMONEY)")},
        GroupingValue{QStringLiteral("YHMONEY"), QStringLiteral("MAX(YHMONEY)")},
        GroupingValue{QStringLiteral("YSMONEY"), QStringLiteral("MAX(YSMONEY)")},
        GroupingValue{QStringLiteral("SPINMONEY"), QStringLiteral("SUM(LINECOST)")},
        GroupingValue{QStringLiteral("MYMONEY"), QStringLiteral("COALESCE(MAX(YSMONEY),0)-SUM(LINECOST)")}};
    // One row per bill: date and bill code order them all.
    g.order = QStringList{QStringLiteral("DDATE"), QStringLiteral("BILLCODE")};
    for (const char* f : {"CUSCODE", "CUSNAME", "BILLMAN"})
        g.fetched << FetchedColumn{QString::fromLatin1(f), QStringLiteral("h.") + QString::fromLatin1(f)};
    for (const char* f : {"BILLCODE", "DDATE", "CUSCODE", "CUSNAME", "BILLMAN", "BILLMONEY", "YHMONEY",
                          "YSMONEY", "SPINMONEY", "MYMONEY"})
        g.columns << QString::fromLatin1(f);
    return g;
}

}  // namespace

ReportDefinition YsGetCountReport() {
    ReportDefinition r =
        outstandingOf(PageOf("TfrmYsGetCount", "应收款统计", "mmYS", "统计应收款时发生错误："), "CK", "SXCH",
                      "应收总金额", "已收总金额", "未收总金额");
    r.sharedQuery = QStringLiteral("fdCountNoGet");
    r.printKind = TBillType::btNotGetMoney;
    return r;
}

ReportDefinition YfGetCountReport() {
    ReportDefinition r =
        outstandingOf(PageOf("TfrmYfGetCount", "应付款统计", "mmYF", "统计应付款时发生错误："), "RK", "CKJH",
                      "应付总金额", "已付总金额", "未付总金额");
    r.sharedQuery = QStringLiteral("fdCountNotPay");
    r.printKind = TBillType::btNotPayMoney;
    return r;
}

ReportDefinition SpLRReport() {
    ReportDefinition r = PageOf("TfrmSpLR", "商品利润明细", "mmSpLR", "生成商品利润明细出错：");
    r.dated = true;
    r.statement.grouping = lineProfits();
    QList<ReportFilter> goods = filters::GoodsSix(QStringLiteral("b."));
    goods.move(4, 3);  // brand before colour, as the panel lists them
    goods[2].boxName = QStringLiteral("cbbkg");
    r.filters = goods;
    r.filters << filters::Category(QStringLiteral("btnClass"), QStringLiteral("cbbClass"),
                                   QStringLiteral("商品类别"), QStringLiteral("c.ClassID"))
              << filters::TradingUnit(QStringLiteral("btnUnit"), QStringLiteral("cbbUnit"),
                                      QStringLiteral("单位名称"), QStringLiteral("a.CusName"), false)
              << filters::Employee(QStringLiteral("btnMan"), QStringLiteral("cbbMan"),
                                   QStringLiteral("经手人"), QStringLiteral("a.BillMan"), false);
    const NumberFormat M = NumberFormat::Money, P = NumberFormat::Price;
    r.columns = {
        Column("DDATE", "业务日期"),
        Column("BILLCODE", "单据编号"),
        Column("SPCODE", "商品编码"),
        Column("SPNAME", "商品名称"),
        Column("SPKG", "规格型号"),
        Column("SPDW", "计量单位"),
        Column("SPPINPAI", "品牌名称"),
        Column("SPCOLOR", "颜色名称"),
        Column("SPSN", "条形码"),
        Column("SPQTY", "送货数量", M, true),
        Column("SPPRICE", "商品单价", P),
        Column("JK", "折扣", P, true),
        Column("JKPRICE", "折后单价", P),
        Column("SPMONEY", "送货金额", M, true),
        Column("MYPRICE", "成本单价", P),
        Column("SPINMONEY", "成本金额", M, true),
        Column("MYMONEY", "商品利润", M, true),
        Column("CUSCODE", "客户编码"),
        Column("CUSNAME", "客户名称"),
        Column("BILLMAN", "经手人"),
    };
    Widen(r.columns);
    r.note = QStringLiteral("提醒：商品资料中已删除的商品，其单据明细不计入统计。");
    return r;
}

ReportDefinition BillLRSumReport() {
    ReportDefinition r =
        PageOf("TfrmBillLRSum", "整张出库单利润统计", "mmBillLR", "生成出库单利润报表错误：");
    r.dated = true;
    r.statement.grouping = billProfits();
    r.filters = {
        billFieldCaption(filters::TradingUnit(QStringLiteral("btnUnit"), QStringLiteral("cbbUnit"),
                                              QStringLiteral("单位名称"), QStringLiteral("a.CUSNAME"), false),
                         "CUSNAME", "SXCH"),
        billFieldCaption(filters::Employee(QStringLiteral("btnMan"), QStringLiteral("cbbMan"),
                                           QStringLiteral("经手人"), QStringLiteral("a.BILLMAN"), true),
                         "BILLMAN", "SXCH"),
    };
    const NumberFormat M = NumberFormat::Money;
    r.captionTable.clear();
    r.moreCaptions = {CaptionSource{QStringLiteral("BUSBILL"), QStringLiteral("SXCH")}};
    r.columns = {
        Column("BILLCODE", "单据编号"),
        Column("DDATE", "业务日期"),
        Column("CUSCODE", "单位编码"),
        Column("CUSNAME", "单位名称"),
        Column("BILLMAN", "经手人"),
        Column("BILLMONEY", "单据金额", M, true),
        Column("YHMONEY", "优惠金额", M, true),
        Column("YSMONEY", "应收金额", M, true),
        Column("SPINMONEY", "成本金额", M, true),
        Column("MYMONEY", "整单利润", M, true),
    };
    Widen(r.columns);
    r.note = kApprovedOnlyNote + QStringLiteral("\n\n            利润=应收金额-成本金额");
    return r;
}

}  // namespace report
