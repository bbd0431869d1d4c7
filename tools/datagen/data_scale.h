#pragma once

#include <QString>
#include <optional>

// How much data one generated account set holds.
struct DataScale {
    QString name;        // "S", "M" or "L"
    int goods = 0;       // goods items (automatic codes S00001.., so at most 99 999)
    int units = 0;       // trading units
    int warehouses = 0;
    int employees = 0;
    int bills = 0;       // issue and receipt bills together
    int maxLines = 10;   // lines per bill: 1 to maxLines
    int years = 3;       // bill dates spread over this many years up to today
    int approvedPercent = 90;

    // S, M or L (case-insensitive); nullopt for anything else.
    static std::optional<DataScale> byName(const QString& name);
};
