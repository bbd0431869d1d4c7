// The definitions of the bill line reports: the line detail lists and the bill statistics of issue
// bills (出库单明细表, 出库单统计报表) and receipt bills (入库单明细表, 入库单统计表).

#include "reports/rules/report_builders.h"
#include "reports/rules/report_catalog.h"
#include "reports/rules/report_filters.h"

namespace report {

namespace {

using build::Column;
using build::PageOf;
using build::Widen;

// What tells the issue twin from the receipt twin.
struct BillSide {
    const char* type;  // BILLTYPE, "CK" / "RK"
    const char* flag;  // display-name flag of the bill fields, "SXCH" / "CKJH"
    bool issue;
};
constexpr BillSide kIssue{"CK", "SXCH", true};
constexpr BillSide kReceipt{"RK", "CKJH", false};

// The joins with ZLSPINFO leave out the lines of goods no longer in the goods master.
const QString kRemovedGoodsListNote =
    QStringLiteral("提醒：商品资料中已删除的商品，其单据明细不在本表列出。");
const QString kRemovedGoodsCountNote = QStringLiteral("提醒：商品资料中已删除的商品，其单据明细不计入统计。");

// A filter whose check box shows the display name of a bill field of the side's pages.
ReportFilter billCaption(ReportFilter f, const char* field, const BillSide& side) {
    f.captionField = QString::fromLatin1(field);
    f.captionTable = QStringLiteral("BUSBILL");
    f.captionFlag = QString::fromLatin1(side.flag);
    return f;
}

// A filter whose check box shows the display name of a goods field.
ReportFilter goodsCaption(ReportFilter f, const char* field) {
    f.captionField = QString::fromLatin1(field);
    return f;
}

// The filters of the detail lists (with display names, payment method and bill sub-type) and of
// the statistics (design captions only), in the order their conditions are appended.
QList<ReportFilter> lineFilters(const BillSide& side, bool detail) {
    const auto text = [](const char* s) { return QString::fromUtf8(s); };
    ReportFilter unit = filters::TradingUnit(text("btnUnit"), text("cbbUnit"),
                                             text(detail || side.issue ? "单位名称" : "对方单位"),
                                             text("a.CUSNAME"), /*trimmed=*/false);
    ReportFilter man =
        filters::Employee(text("btnMan"), text("cbbMan"), text(detail ? "经手人" : "经  手 人"),
                          text("a.BILLMan"), /*trimmed=*/true);
    ReportFilter spCode = filters::Goods(text("btnSpCode"), text("cbbSpCode"), text("SPCODE"),
                                         text(detail ? "商品编码" : "货品编码"), text("b.SpCode"));
    ReportFilter spName = filters::Goods(text("btnSpName"), text("cbbSpName"), text("SPNAME"),
                                         text(detail ? "商品名称" : "货品名称"), text("b.SpName"));
    ReportFilter spKg = filters::TypeList(text("btnSpKg"), text("cbbkg"),
                                          text(detail ? "规格型号" : "货品规格"), text("b.SpKg"), 3);
    ReportFilter pinPai =
        filters::TypeList(text("btnPinPai"), text("cbbPinPai"), text("品牌名称"), text("b.SpPinPai"), 2);
    ReportFilter color = filters::TypeList(text("btnColor"), text("cbbColor"),
                                           text(detail ? "商品颜色" : "颜色名称"), text("b.SpColor"), 1);
    ReportFilter sn =
        filters::Goods(text("btnSn"), text("cbbSn"), text("SPSN"), text("条形码"), text("b.SpSn"));
    if (detail) {
        unit = billCaption(unit, "CUSNAME", side);
        man = billCaption(man, "BILLMAN", side);
        spKg = goodsCaption(spKg, "SPKG");
        pinPai = goodsCaption(pinPai, "SPPINPAI");
        color = goodsCaption(color, "SPCOLOR");
    } else {
        for (ReportFilter* f : {&spCode, &spName, &sn}) f->captionField.clear();
    }
    QList<ReportFilter> list{unit, man};
    if (detail) {
        list << billCaption(filters::TypeList(text("btnMoneyType"), text("cbbMoneyType"), text("结算方式"),
                                              text("a.MoneyType"), 7),
                            "MONEYTYPE", side)
             << billCaption(filters::TypeList(text("btnShType"), text("cbbShType"),
                                              text(side.issue ? "送货方式" : "入库类型"), text("a.ShType"),
                                              side.issue ? 11 : 10),
                            "SHTYPE", side);
    }
    list << spCode << spName << spKg << pinPai << color << sn
         << filters::Category(text("btnClass"), text("cbbClass"), text("商品类别"), text("c.ClassID"))
         << filters::Warehouse(text("btnCK"), text("cbbCK"), text("仓库名称"), text("a.CKNAME"), true);
    return list;
}

// The bills of the side in the period joined with their lines and the lines' goods.
QString periodLines(const BillSide& side) {
    return QStringLiteral(
               " WHERE a.BillType='%1' AND a.BillCode=b.BillCode AND b.SpCode=c.SpCode AND a.dDate BETWEEN "
               ":dDate1 AND :dDate2")
        .arg(QLatin1String(side.type));
}

// The lines of the side's bills in the period, in date, bill and line order: every header column,
// every line column (the line's bill code as BILLCODE_1) and the goods category. Sorted over the
// narrow keys, the texts read back for the lines of the page only.
NarrowGrouping periodLineList(const BillSide& side) {
    NarrowGrouping g;
    g.grouped = false;
    g.lineAlias = QStringLiteral("b");
    LineSource lines;
    lines.from = QStringLiteral(" FROM BUSBILL a, BUSBILL_2 b, ZLSPINFO c");
    lines.where = periodLines(side);
    lines.values = QStringList{QStringLiteral("b.SPPRICE"), QStringLiteral("b.SPQTY"),
                               QStringLiteral("b.SPMONEY"), QStringLiteral("c.CLASSID")};
    g.sources = {lines};
    g.lineValues = QStringList{QStringLiteral("SPPRICE"), QStringLiteral("SPQTY"), QStringLiteral("SPMONEY"),
                               QStringLiteral("CLASSID")};
    g.keys = {
        GroupingKey{QStringLiteral("DDATE"), QStringLiteral("a.dDate"), QString()},
        GroupingKey{QStringLiteral("BILLCODE"), QStringLiteral("a.BillCode"), QStringLiteral("x.BILLCODE")},
        GroupingKey{QStringLiteral("SH"), QStringLiteral("b.SH"), QString()}};
    // Date, bill, line: the key of the lines makes the order total.
    g.order = QStringList{QStringLiteral("DDATE"), QStringLiteral("BILLCODE"), QStringLiteral("SH")};
    g.shownSelect = QStringLiteral(
        "h.*, x.BILLCODE AS BILLCODE_1, x.SH, x.SPCODE, x.SPNAME, x.SPKG, x.SPDW, x.SPSN, x.SPPINPAI, "
        "x.SPCOLOR, x.SPPRICE, x.SPQTY, x.JK, x.JKPRICE, x.SPMONEY, x.SPINPRICE, x.SPINMONEY, x.SPNOTE, "
        "x.FIELD1_2, x.FIELD2_2, x.FIELD3_2, x.FIELD4_2, x.FIELD5_2, G.CLASSID");
    return g;
}

ReportDefinition detailOf(ReportDefinition r, const BillSide& side) {
    r.dated = true;
    r.statement.grouping = periodLineList(side);
    r.approvalColumn = QStringLiteral("a.ISSH");
    r.filters = lineFilters(side, true);
    // Goods fields first, then the bill fields of the side's pages, whose names win.
    r.moreCaptions = {CaptionSource{QStringLiteral("BUSBILL"), QString::fromLatin1(side.flag)}};
    r.note = kRemovedGoodsListNote;
    return r;
}

// The line columns both detail lists end with.
QList<ReportColumn> lineColumns(const BillSide& side) {
    const NumberFormat M = NumberFormat::Money, P = NumberFormat::Price, C = NumberFormat::Count;
    const bool issue = side.issue;
    QList<ReportColumn> columns = {
        Column("SPCODE", "商品编码"),
        Column("SPNAME", "商品名称"),
        Column("SPKG", "规格型号"),
        Column("SPDW", issue ? "计量单位" : "单位"),
        Column("SPPINPAI", issue ? "品牌名称" : "品牌"),
        Column("SPCOLOR", issue ? "商品颜色" : "颜色"),
        Column("SPSN", "条形码"),
        Column("SPPRICE", "单价", P, /*sum=*/issue),
        Column("SPQTY", "数量", C, true),
        Column("JK", "折扣", P),
        Column("JKPRICE", "折后价", P),
        Column("SPMONEY", "金额", M, true),
        Column("SH", "序号"),
        Column("SPNOTE", "备注说明"),
    };
    if (issue) columns << Column("SPINPRICE", "成本价", P);
    return columns;
}

// One grouping of the bill statistics: the grouped columns (expression, alias) before the two sums.
struct Grouping {
    const char* text;
    QList<QPair<const char*, const char*>> keys;
};

ReportVariant groupingOf(const Grouping& g, const BillSide& side) {
    const QString qty = QString::fromUtf8(side.issue ? "出库数量" : "入库数量");
    const QString money = QString::fromUtf8(side.issue ? "出库金额" : "入库金额");
    ReportVariant v;
    v.text = QString::fromUtf8(g.text);
    // Grouped over the header's (a) and the line's (b) texts, shown from the group's bill (h) and
    // line (x).
    NarrowGrouping n;
    n.lineAlias = QStringLiteral("b");
    LineSource lines;
    lines.from = QStringLiteral(" FROM BUSBILL a, BUSBILL_2 b, ZLSPINFO c");
    lines.where = periodLines(side);
    lines.values = QStringList{QStringLiteral("b.SpQty"), QStringLiteral("b.SpMoney")};
    n.sources = {lines};
    for (const auto& k : g.keys) {
        const QString expression = QString::fromLatin1(k.first);
        const QString shown =
            (expression.startsWith(QLatin1String("a.")) ? QStringLiteral("h.") : QStringLiteral("x.")) +
            expression.mid(2);
        n.keys << GroupingKey{QString::fromUtf8(k.second), expression, shown};
        n.order << QString::fromUtf8(k.second);
        v.columns << Column(k.second, k.second);
    }
    n.lineValues = QStringList{QStringLiteral("XM_QTY"), QStringLiteral("XM_MONEY")};
    n.values = {GroupingValue{qty, QStringLiteral("SUM(XM_QTY)")},
                GroupingValue{money, QStringLiteral("SUM(XM_MONEY)")}};
    // The grouped columns in their order: each row has its own place.
    n.columns = n.order;
    n.columns << qty << money;
    v.statement.grouping = n;
    v.columns << Column(qty.toUtf8().constData(), qty.toUtf8().constData(), NumberFormat::Count, true)
              << Column(money.toUtf8().constData(), money.toUtf8().constData(), NumberFormat::Money, true);
    return v;
}

ReportDefinition countOf(ReportDefinition r, const BillSide& side) {
    const QList<QPair<const char*, const char*>> goods = {
        {"b.SpCode", "商品编码"}, {"b.SpName", "商品名称"}, {"b.SpKg", "规格型号"}, {"b.SpDw", "单位"},
        {"b.SpColor", "颜色"},    {"b.SpPinPai", "品牌"},   {"b.SpSn", "条形码"}};
    QList<QPair<const char*, const char*>> byUnit = {{"a.CusCode", "单位编码"}, {"a.CusName", "单位名称"}};
    byUnit += goods;
    byUnit[3].second = "货品名称";  // the name of the goods reads so in this grouping
    QList<QPair<const char*, const char*>> byMan = {{"a.BillMan", "经手人"}};
    byMan += goods;
    const Grouping groupings[] = {{"按往来单位统计", byUnit}, {"按经手人统计", byMan}, {"按商品统计", goods}};

    r.dated = true;
    r.errorAsWarning = true;
    r.approvalColumn = QStringLiteral("a.IsSH");
    r.filters = lineFilters(side, false);
    r.captionTable.clear();  // the aliases are the captions
    r.fitColumns = true;
    r.note = kRemovedGoodsCountNote;
    r.variantKey = QStringLiteral("cbbType");
    r.variantCaption = QStringLiteral("统计类型");
    for (const Grouping& g : groupings) r.variants << groupingOf(g, side);
    r.statement = r.variants.first().statement;
    r.columns = r.variants.first().columns;
    return r;
}

}  // namespace

ReportDefinition SXCHDetailReport() {
    ReportDefinition r = detailOf(
        PageOf("TfrmSXCHDetail", "出库单明细表", "mmSXCHDetail", "生成出库单明细报表出错："), kIssue);
    const NumberFormat M = NumberFormat::Money, C = NumberFormat::Count;
    r.columns = {
        Column("BILLCODE", "单据编号"),   Column("DDATE", "业务日期"),
        Column("BILLMAN", "经手人"),      Column("CUSCODE", "单位编码"),
        Column("CUSNAME", "单位名称"),    Column("CUSADDR", "联系地址"),
        Column("CUSPHONE", "联系电话"),   Column("CUSMAN", "联系人"),
        Column("DBILLCODE", "订单号码"),  Column("BILLMONEY", "单据金额", M),
        Column("BILLQTY", "单据数量", C), Column("YHMONEY", "优惠金额", M),
        Column("YSMONEY", "应收金额", M), Column("GETEDMONEY", "已收金额", M),
        Column("BILLNOTE", "摘要说明"),   Column("ISSH", "审核状态"),
        Column("ISPRINT", "打印状态"),    Column("OPERMAN", "操作员"),
        Column("INPUTDATE", "录入时间"),  Column("LASTDATE", "最后修改时间"),
        Column("FPCODE", "发票号码"),     Column("SHMAN", "审核人"),
        Column("MONEYTYPE", "结算方式"),  Column("SHTYPE", "出库类型"),
        Column("WLMONEY", "运输费用", M), Column("BILLTYPE", "单据类型"),
        Column("ISOVER", "结算状态"),     Column("MYBILLCODE", "自定义单号"),
        Column("CARNO", "送货车号"),
    };
    r.columns += lineColumns(kIssue);
    Widen(r.columns);
    return r;
}

ReportDefinition CKJHDetailReport() {
    ReportDefinition r = detailOf(
        PageOf("TfrmCKJHDetail", "入库单明细表", "mmCKJHDetail", "生成入库单明细报表出错："), kReceipt);
    const NumberFormat M = NumberFormat::Money, C = NumberFormat::Count;
    r.columns = {
        Column("BILLCODE", "单据编码"),      Column("DDATE", "业务日期"),
        Column("BILLMAN", "经手人"),         Column("CUSCODE", "单位编码"),
        Column("CUSNAME", "单位名称"),       Column("CUSADDR", "联系地址"),
        Column("CUSPHONE", "联系电话"),      Column("CUSMAN", "联系人"),
        Column("DBILLCODE", "订单号码"),     Column("BILLMONEY", "单据金额", M),
        Column("BILLQTY", "单据数量", C),    Column("YSMONEY", "应付金额", M),
        Column("GETEDMONEY", "已付金额", M), Column("BILLNOTE", "摘要说明"),
        Column("ISSH", "审核状态"),          Column("ISPRINT", "打印状态"),
        Column("OPERMAN", "操作员"),         Column("INPUTDATE", "录入时间"),
        Column("LASTDATE", "最后修改时间"),  Column("FPCODE", "发票号码"),
        Column("SHMAN", "审核人"),           Column("MONEYTYPE", "结算方式"),
        Column("SHTYPE", "入库类型"),        Column("WLMONEY", "物流费用", M),
        Column("ISOVER", "结算状态"),        Column("MYBILLCODE", "自定义单号"),
        Column("CARNO", "送货车号"),         Column("CKNAME", "仓库名称"),
        Column("YHMONEY", "优惠金额", M),
    };
    r.columns += lineColumns(kReceipt);
    Widen(r.columns);
    return r;
}

ReportDefinition XSCountReport() {
    return countOf(PageOf("TfrmXSCount", "出库单统计报表", "mmXSCount", "生成出库单统计报表出错,请重试："),
                   kIssue);
}

ReportDefinition CKCountReport() {
    return countOf(PageOf("TfrmCKCount", "入库单统计表", "mmCKCount", "生成入库单统计报表出错,请重试："),
                   kReceipt);
}

}  // namespace report
