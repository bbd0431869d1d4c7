#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "core/spreadsheet/sheet_cell.h"

enum class SpreadsheetFormat {
    Xls,   // Excel 97-2003 workbook (BIFF8)
    Xlsx,  // Excel 2007 workbook (Office Open XML)
};

// ".xlsx" in any case gives Xlsx, every other name Xls.
SpreadsheetFormat SpreadsheetFormatOf(const QString& fileName);

// Writes one table into a new workbook: a header row of titles, then the data rows. When a
// sheet is full (65 536 rows in .xls, 1 048 576 in .xlsx, header included) the table goes on
// in a further sheet named ContinuationSheetName(name, 2, 3, ...) that repeats the header.
// Column widths are fitted to the longest text of each column.
//
// Use: begin(), addRow() for every row, finish(). Every step answers false with error() once
// something failed; later calls then do nothing. The workbook appears at path only when
// finish() succeeds (a file of that name is replaced); a failed or abandoned writer leaves
// nothing behind.
class SheetWriter {
public:
    virtual ~SheetWriter();

    static std::unique_ptr<SheetWriter> create(SpreadsheetFormat format);

    // Columns (from 0) formatted as text, so that what a person types into them later stays
    // text ("001" keeps its zeros). Set before begin().
    void setTextColumns(const QSet<int>& columns) { textColumns_ = columns; }
    bool isTextColumn(int column) const { return textColumns_.contains(column); }

    bool begin(const QString& path, const QString& sheetName, const QStringList& header);
    bool addRow(const QVector<SheetCell>& cells);
    bool finish();

    const QString& error() const { return error_; }
    bool failed() const { return !error_.isEmpty(); }
    // Sheets begun so far.
    int sheetCount() const { return sheetCount_; }
    // Data rows written so far (header rows not counted).
    int dataRowCount() const { return dataRows_; }

    // Rows per sheet, header included, and columns per row of the format.
    virtual int maxRowsPerSheet() const = 0;
    virtual int maxColumns() const = 0;

    // Longest text a cell holds; longer texts are cut (never inside a surrogate pair).
    static constexpr int kMaxCellText = 32767;

protected:
    SheetWriter() = default;

    // Called in this order: openFile once, then startSheet for each sheet, writeCell for the
    // cells of that sheet row by row (empty cells are not passed), closeFile once at the end.
    // Widths are in characters of the default font, one per column.
    virtual bool openFile(const QString& path) = 0;
    virtual bool startSheet(const QString& name) = 0;
    virtual bool writeCell(int row, int column, const SheetCell& cell) = 0;
    virtual bool closeFile(const QVector<double>& columnWidths) = 0;
    // Drops whatever was prepared after a failure.
    virtual void abandon() = 0;

    // Keeps the first reason a step failed; answers false.
    bool setError(const QString& message);

private:
    bool fail(const QString& message);
    bool startNextSheet();
    bool writeRow(const QVector<SheetCell>& cells);
    void noteWidth(int column, const SheetCell& cell);

    QString error_;
    QString baseName_;
    QVector<SheetCell> header_;
    QVector<double> widths_;
    QSet<int> textColumns_;
    int sheetCount_ = 0;
    int rowInSheet_ = 0;
    int dataRows_ = 0;
    bool open_ = false;
};
