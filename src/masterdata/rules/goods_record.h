#pragma once

#include <QString>

#include "core/decimal.h"

// One goods item (ZLSPINFO row) as the goods input page stores it; texts are trimmed.
struct GoodsRecord {
    QString code;
    QString name;
    QString sn;
    QString kg;
    QString pinpai;
    QString color;
    QString dw;
    QString note;
    QString imCode;
    int classId = 0;
    Decimal inPrice;
    Decimal outPrice;
    Decimal low;
    Decimal hi;
    bool inUse = true;  // SPSTATE
};
