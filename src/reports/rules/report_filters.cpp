/*
 * Builds the ReportFilter rows that report definitions share. boxFilter fills the members every
 * box filter has: key, box name, caption, kind, compared column and trimming. Each public builder
 * starts from it and sets only what its kind adds: the picked and caption field of a goods box,
 * the picked field of an employee or trading-unit box, or no typing for the warehouse list.
 * GoodsSix calls Goods six times with fixed names, so every report using it gets the same keys in
 * the same order. Flag builds no box; it stores the condition that ReportQuery appends.
 */
#include "reports/rules/report_filters.h"

namespace report::filters {

namespace {

// Members not assigned here, match among them, keep their default member values.
ReportFilter boxFilter(FilterBox kind, const QString& key, const QString& box, const QString& caption,
                       const QString& column, bool trimmed) {
    ReportFilter f;
    f.key = key;
    f.boxName = box;
    f.caption = caption;
    f.box = kind;
    f.column = column;
    f.trimmed = trimmed;
    return f;
}

}  // namespace

ReportFilter Goods(const QString& key, const QString& box, const QString& field, const QString& caption,
                   const QString& column, bool trimmed) {
    ReportFilter f = boxFilter(FilterBox::Goods, key, box, caption, column, trimmed);
    // One field serves both as the caption source and as the value picked, e.g. "SPCODE" for the
    // code box.
    f.captionField = field;
    f.pickField = field;
    return f;
}

QList<ReportFilter> GoodsSix(const QString& columnPrefix, bool colourTrimmed) {
    // Only the compared column depends on the prefix: with "T." the name box compares T.SpName,
    // while keys, box names and fields stay fixed. Only the colour box takes colourTrimmed; the
    // other five keep Goods' default.
    const QString p = columnPrefix;
    return {
        Goods(QStringLiteral("btnSpCode"), QStringLiteral("cbbSpCode"), QStringLiteral("SPCODE"),
              QStringLiteral("商品编码"), p + QStringLiteral("SpCode")),
        Goods(QStringLiteral("btnSpName"), QStringLiteral("cbbSpName"), QStringLiteral("SPNAME"),
              QStringLiteral("商品名称"), p + QStringLiteral("SpName")),
        Goods(QStringLiteral("btnSpKg"), QStringLiteral("cbbSpKg"), QStringLiteral("SPKG"),
              QStringLiteral("规格型号"), p + QStringLiteral("SpKg")),
        Goods(QStringLiteral("btnColor"), QStringLiteral("cbbColor"), QStringLiteral("SPCOLOR"),
              QStringLiteral("商品颜色"), p + QStringLiteral("SpColor"), colourTrimmed),
        Goods(QStringLiteral("btnPinPai"), QStringLiteral("cbbPinPai"), QStringLiteral("SPPINPAI"),
              QStringLiteral("品牌名称"), p + QStringLiteral("SpPinPai")),
        Goods(QStringLiteral("btnSn"), QStringLiteral("cbbSn"), QStringLiteral("SPSN"),
              QStringLiteral("条形码"), p + QStringLiteral("SpSn")),
    };
}

ReportFilter Warehouse(const QString& key, const QString& box, const QString& caption, const QString& column,
                       bool trimmed) {
    ReportFilter f = boxFilter(FilterBox::Warehouse, key, box, caption, column, trimmed);
    f.typing = false;
    return f;
}

ReportFilter Employee(const QString& key, const QString& box, const QString& caption, const QString& column,
                      bool trimmed) {
    ReportFilter f = boxFilter(FilterBox::Employee, key, box, caption, column, trimmed);
    f.pickField = QStringLiteral("EMPNAME");
    return f;
}

ReportFilter TradingUnit(const QString& key, const QString& box, const QString& caption,
                         const QString& column, bool trimmed) {
    ReportFilter f = boxFilter(FilterBox::TradingUnit, key, box, caption, column, trimmed);
    f.pickField = QStringLiteral("CUSNAME");
    return f;
}

// Sets no box name or column, because a flag compares nothing itself; ReportQuery appends
// flagCondition when the value trims to "1".
ReportFilter Flag(const QString& key, const QString& caption, const QString& condition) {
    ReportFilter f;
    f.key = key;
    f.caption = caption;
    f.match = FilterMatch::Flag;
    f.flagCondition = condition;
    return f;
}

}  // namespace report::filters
