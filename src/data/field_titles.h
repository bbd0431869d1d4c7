#pragma once

#include <QMap>
#include <QString>

class DataSet;

// Display names of fields over a copy of SYSFIELDINFO (the data module's fdMemField, or the rows a
// program without the data module read itself). Filters look like FTABLENAME='ZLSPINFO'
// [AND FLAG='SXCH'] [AND FFIELDNAME='SPNAME'] (RowFilter); errors give empty results.

// Field name (upper case) -> trimmed SHOWNAME for every matching row (a later row of the same field
// wins, as titles set in row order would).
QMap<QString, QString> FieldTitlesIn(const DataSet& fieldInfo, const QString& filter);
// The SHOWNAME (untrimmed) of the first matching row, else defaultName.
QString FieldInfoOnlyOneIn(const DataSet& fieldInfo, const QString& defaultName, const QString& filter);
