/*
 * Maps the year and month picker items to date ranges. YearItems and MonthItems give the item
 * texts, and YearItemRange and MonthItemRange turn a chosen text back into its first and last day;
 * a text they do not know gives nullopt. "上一年", "下一年" and the month items take their year from the
 * begin date already shown, or from the current year when no valid begin date is shown.
 */
#include "framework/rules/date_ranges.h"

#include "core/date_utils.h"

QString DateRange::beginText() const { return DateText(begin); }

QString DateRange::endText() const { return DateText(end); }

namespace date_ranges {
namespace {

DateRange wholeYear(int year) { return {QDate(year, 1, 1), QDate(year, 12, 31)}; }

}  // namespace

QStringList YearItems() {
    return {QStringLiteral("上一年"), QStringLiteral("下一年"), QStringLiteral("前年"),
            QStringLiteral("去年"), QStringLiteral("今年")};
}

QStringList MonthItems() {
    QStringList items;
    for (int m = 1; m <= 12; ++m) items << QStringLiteral("%1月份").arg(m);
    items << QStringLiteral("全年") << QStringLiteral("上半年") << QStringLiteral("下半年");
    return items;
}

std::optional<DateRange> YearItemRange(const QString& item, const QDate& today, const QDate& shownBegin) {
    // This fallback is used when no valid begin date is shown yet.
    const int shownYear = shownBegin.isValid() ? shownBegin.year() : today.year();
    // "今年", "去年" and "前年" are counted from today and ignore the range that is shown.
    if (item == QStringLiteral("今年")) return wholeYear(today.year());
    if (item == QStringLiteral("去年")) return wholeYear(today.year() - 1);
    if (item == QStringLiteral("前年")) return wholeYear(today.year() - 2);
    // These step from the range that is shown, so choosing "上一年" again and again goes back one
    // year each time: a shown begin in year N gives 1 January to 31 December of N-1.
    if (item == QStringLiteral("上一年")) return wholeYear(shownYear - 1);
    if (item == QStringLiteral("下一年")) return wholeYear(shownYear + 1);
    return std::nullopt;
}

std::optional<DateRange> MonthItemRange(const QString& item, const QDate& shownBegin) {
    // Unlike YearItemRange, this method reads the current date itself when no valid begin date is
    // shown.
    const int year = shownBegin.isValid() ? shownBegin.year() : QDate::currentDate().year();
    if (item == QStringLiteral("全年")) return wholeYear(year);
    if (item == QStringLiteral("上半年")) return DateRange{QDate(year, 1, 1), QDate(year, 6, 30)};
    if (item == QStringLiteral("下半年")) return DateRange{QDate(year, 7, 1), QDate(year, 12, 31)};
    const QString suffix = QStringLiteral("月份");
    if (!item.endsWith(suffix)) return std::nullopt;
    bool ok = false;
    // "3月份" gives month 3, while "13月份" or a prefix that is not a number returns nullopt.
    const int month = item.left(item.size() - suffix.size()).toInt(&ok);
    if (!ok || month < 1 || month > 12) return std::nullopt;
    const QDate first(year, month, 1);
    return DateRange{first, MonthEnd(first)};
}

DateRange CurrentMonth(const QDate& today) {
    const QDate first(today.year(), today.month(), 1);
    return {first, MonthEnd(first)};
}

// It uses the same format as MonthItems, so month 7 gives "7月份", which is one of the month items.
QString CurrentMonthItem(const QDate& today) { return QStringLiteral("%1月份").arg(today.month()); }

QString CurrentYearItem() { return QStringLiteral("今年"); }

}  // namespace date_ranges
