#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "data/dataset.h"

struct SheetTable;

// The preview of a sheet to import: text columns named by the cells of the sheet's first row,
// one record for every further row that holds something, and the sheet row number of each
// record for messages about it.
//
// Every column can be mapped and none hides another: an empty header cell is named "列" + its
// column number, a repeated name (compared without regard to case, as the preview matches
// names) gets "_2", "_3" ... . Rows whose cells are all blank, such as the formatted but empty
// rows that spreadsheet programs leave at the end of a sheet, are no records.
class ImportSheet {
public:
    static ImportSheet FromTable(const SheetTable& table);

    const DataSet& table() const { return table_; }
    DataSet& table() { return table_; }
    QStringList columnNames() const;
    int columnIndex(const QString& name) const { return table_.columnIndex(name); }
    int recordCount() const { return table_.rowCount(); }
    // The cell as text ("" for none).
    QString cell(int record, int column) const { return table_.value(record, column).toString(); }
    // The sheet row (from 1, the header being row 1) a record was read from.
    int sheetRow(int record) const { return sheetRows_.value(record); }
    bool isEmpty() const { return table_.columnCount() == 0; }

private:
    DataSet table_;
    QVector<int> sheetRows_;
};
