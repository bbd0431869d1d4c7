/*
 * Reads, checks and builds the "0.00"-style display formats by looking only at what follows the
 * point.
 */
#include "core/display_format.h"

#include <algorithm>

namespace DisplayFormat {

int decimals(const QString& format)
{
    const QString text = format.trimmed();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    // The characters after the point are counted, not checked: " 0.00 " trims to "0.00" and gives
    // 2, while "0.000000" is clamped to 4.
    const qsizetype count = text.size() - (point + 1);
    return static_cast<int>(std::clamp<qsizetype>(count, 0, kMaxDecimals));
}

bool isValid(const QString& format)
{
    const QString text = format.trimmed();
    if (!text.startsWith(QLatin1String("0.")) || text.size() > 2 + kMaxDecimals)
        return false;
    return std::all_of(text.begin() + 2, text.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

QString fromDecimals(int decimals)
{
    return QLatin1String("0.") + QString(std::clamp(decimals, 0, kMaxDecimals), QLatin1Char('0'));
}

}  // namespace DisplayFormat
