#pragma once

#include <QString>

// The seven texts that describe a goods item wherever a bill carries it: a bill line, the goods a
// picker hands to a bill, and the line posting moves into a stock row.
struct GoodsFields {
    QString spCode;
    QString spName;
    QString spKg;
    QString spDw;
    QString spSn;
    QString spPinpai;
    QString spColor;

    // The same texts without surrounding blanks (CHAR columns come back padded).
    GoodsFields trimmed() const {
        return {spCode.trimmed(), spName.trimmed(), spKg.trimmed(),    spDw.trimmed(),
                spSn.trimmed(),   spPinpai.trimmed(), spColor.trimmed()};
    }
};
