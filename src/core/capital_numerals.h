#pragma once

#include "core/decimal.h"

#include <QString>

// Chinese capital numerals, offered to print templates under these names.

// An amount with two decimals (halves away from zero), every digit written with its unit and
// no zero compressed: 4567.89 gives 肆仟伍佰陆拾柒元捌角玖分, 10 gives 壹拾零元零角零分,
// -25.3 gives 负贰拾伍元叁角零分.
QString SmallToBig(Decimal amount);

// A quantity in its shortest exact form, integer digits with their units, the units digit
// followed by 点 when decimals follow: 1000 gives 壹仟零佰零拾零, 12.34 gives 壹拾贰点叁肆.
QString SmallToBigforQty(Decimal quantity);
