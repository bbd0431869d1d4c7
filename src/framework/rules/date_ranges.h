#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// A search period from its first to its last day, both included.
struct DateRange {
    QDate begin;
    QDate end;

    QString beginText() const;  // "yyyy-mm-dd"
    QString endText() const;
    bool operator==(const DateRange& o) const { return begin == o.begin && end == o.end; }
};

// The quick period lists of the left search panel of bill lists.
namespace date_ranges {

// "上一年", "下一年", "前年", "去年", "今年", in the order the list shows them.
QStringList YearItems();
// "1月份" … "12月份", "全年", "上半年", "下半年".
QStringList MonthItems();

// The period of a year item: "今年", "去年", "前年" count from today's year; "上一年" and
// "下一年" from the year of the period shown now (its first day). nullopt for an unknown item.
std::optional<DateRange> YearItemRange(const QString& item, const QDate& today, const QDate& shownBegin);

// The period of a month item within the year of the period shown now: a month from its first to
// its last day, "全年" the whole year, "上半年" January to June, "下半年" July to December.
std::optional<DateRange> MonthItemRange(const QString& item, const QDate& shownBegin);

// The current month, from its first to its last day: the period a list starts with.
DateRange CurrentMonth(const QDate& today);
// The month item of today's month: its number without leading zero + "月份".
QString CurrentMonthItem(const QDate& today);
// "今年".
QString CurrentYearItem();

}  // namespace date_ranges
