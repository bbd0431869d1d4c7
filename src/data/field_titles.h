#pragma once

#include <QMap>
#include <QString>

#include "data/dataset.h"

// Display names of fields over a copy of SYSFIELDINFO (the data module's field-title table, or the
// rows a program without the data module read itself). Filters look like FTABLENAME='ZLSPINFO'
// [AND FLAG='SXCH'] [AND FFIELDNAME='SPNAME'] (RowFilter); errors give empty results.

// Field name (upper case) -> trimmed SHOWNAME for every matching row (a later row of the same field
// wins, as titles set in row order would).
QMap<QString, QString> FieldTitlesIn(const DataSet& fieldInfo, const QString& filter);
// The SHOWNAME (untrimmed) of the first matching row, else defaultName.
QString FieldInfoOnlyOneIn(const DataSet& fieldInfo, const QString& defaultName, const QString& filter);

// The in-memory copy of SYSFIELDINFO the open account set's pages take their field titles from:
// loaded once when the account set opens, kept in step when the operator renames a column.
class FieldTitleTable {
public:
    const DataSet& rows() const { return rows_; }
    void setRows(DataSet rows) { rows_ = std::move(rows); }

    // The SHOWNAME (untrimmed) of the first matching row, empty when none (errors give empty text).
    QString firstTitle(const QString& filter) const;
    QMap<QString, QString> titles(const QString& filter) const { return FieldTitlesIn(rows_, filter); }
    QString titleOr(const QString& defaultName, const QString& filter) const {
        return FieldInfoOnlyOneIn(rows_, defaultName, filter);
    }

    // The title of a field of a table (under a flag, may be empty) as just stored in SYSFIELDINFO:
    // replaces the matching rows' title, or adds a row.
    void setTitle(const QString& table, const QString& flag, const QString& field, const QString& title);

private:
    DataSet rows_;
};
