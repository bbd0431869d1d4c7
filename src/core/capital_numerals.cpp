#include "core/capital_numerals.h"

#include <iterator>

namespace {

constexpr char16_t kDigits[] = u"零壹贰叁肆伍陆柒捌玖";
constexpr char16_t kNegative = u'负';

// Units of the integer positions from 1 up. Position 9 is written 十, as on the printed bills
// the program has always produced. Past 仟亿 the units go on as 万亿 would, up to the largest
// value a Decimal holds.
constexpr char16_t kIntegerUnits[] = u"拾佰仟万拾佰仟亿十佰仟万拾佰仟";
constexpr int kIntegerUnitCount = static_cast<int>(std::size(kIntegerUnits)) - 1;

QString integerUnit(int position)
{
    if (position < 1 || position > kIntegerUnitCount)
        return QString();
    return QString(QChar(kIntegerUnits[position - 1]));
}

QChar digitCapital(QChar digit)
{
    return QChar(kDigits[digit.unicode() - '0']);
}

// The text of a formatted value without its sign, and whether it carried one.
QString unsignedText(const QString& text, bool* negative)
{
    *negative = text.startsWith(QLatin1Char('-'));
    return *negative ? text.mid(1) : text;
}

}  // namespace

QString SmallToBig(Decimal amount)
{
    bool negative = false;
    const QString digits = unsignedText(amount.format(2), &negative);
    QString result;
    int position = -2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits.at(i);
        if (c == QLatin1Char('.'))
            continue;
        QString unit;
        if (position == -2)
            unit = QStringLiteral("分");
        else if (position == -1)
            unit = QStringLiteral("角");
        else if (position == 0)
            unit = QStringLiteral("元");
        else
            unit = integerUnit(position);
        result.prepend(digitCapital(c) + unit);
        ++position;
    }
    return negative ? QChar(kNegative) + result : result;
}

QString SmallToBigforQty(Decimal quantity)
{
    bool negative = false;
    const QString digits = unsignedText(quantity.toTrimmedString(), &negative);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const int fractionDigits = point < 0 ? 0 : static_cast<int>(digits.size() - point - 1);
    QString result;
    int position = -fractionDigits;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits.at(i);
        if (c == QLatin1Char('.'))
            continue;
        QString unit;
        if (position == 0 && point >= 0)
            unit = QStringLiteral("点");
        else if (position > 0)
            unit = integerUnit(position);
        result.prepend(digitCapital(c) + unit);
        ++position;
    }
    return negative ? QChar(kNegative) + result : result;
}
