#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "reports/rules/report_definition.h"

// The preset periods of the monthly and yearly reports. Choosing one only sets the two dates; the
// report runs when "生成报表" is pressed. "today" is passed in, so the ranges can be checked for any
// day of the year.
namespace report {

struct Period {
    QDate begin;
    QDate end;
    bool operator==(const Period& o) const { return begin == o.begin && end == o.end; }
};

// The entries of the preset box in list order (the first is shown at opening); empty for None.
QStringList PresetNames(PeriodPresets presets);
// The label beside the box: "月份选择" or "年份选择".
QString PresetLabel(PeriodPresets presets);

// The period a page opens on: the current year for Years, else the current month.
Period OpeningPeriod(PeriodPresets presets, const QDate& today);

// The period of a preset, nullopt for a name the list does not hold. Month presets:
//   本月 / 今年 / 上半年 / 下半年   the current month, year, first or second half year;
//   上月 / 下月                     the month before / after the month of currentEnd (the end date
//                                   the panel shows now), across the turn of the year;
//   近2月 / 近6月                   from the first day of the month 1 / 5 months before the current
//                                   month to the end of the current month.
// Year presets: 今年, 去年, and 近N年 (N = 2..10): 1 January of the year N-1 years back to
// 31 December of the current year.
std::optional<Period> PresetPeriod(PeriodPresets presets, const QString& name, const QDate& today,
                                   const QDate& currentEnd);

}  // namespace report
