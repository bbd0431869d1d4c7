#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/spreadsheet/sheet_table.h"

// Reads the sheets of a workbook as text tables. Numbers come as NumberText ("12.5", "1000"),
// cells formatted as dates as "yyyy-MM-dd" (with " hh:mm:ss" when they carry a time, "hh:mm:ss"
// for times), truth values as "TRUE"/"FALSE", empty cells as "".
//
// A file that is missing, not a workbook of the reader's kind, damaged or truncated makes
// open() or readSheet() answer false with a reason in Chinese in error().
class SheetReader {
public:
    virtual ~SheetReader();

    virtual bool open(const QString& path) = 0;
    virtual QStringList sheetNames() const = 0;
    virtual bool readSheet(int index, SheetTable& table) = 0;

    // The sheet of that name (compared without regard to case).
    bool readSheet(const QString& name, SheetTable& table);

    const QString& error() const { return error_; }

    // Called while readSheet() runs with the number of sheet rows read so far, every
    // kProgressRows rows, so that a caller can show progress and keep its window painted.
    using Progress = std::function<void(int rowsRead)>;
    static constexpr int kProgressRows = 500;
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // The rows a sheet may reach: readSheet() refuses a sheet that holds a value below row
    // `rows` (0, the default: only the format's own limit). Empty rows do not count, so
    // formatted but empty rows at the end of a sheet pass.
    void setRowLimit(int rows) { rowLimit_ = rows; }
    int rowLimit() const { return rowLimit_; }

    // A reader for the file, chosen by its content (compound document: Excel 97-2003; zip
    // archive: Excel 2007), so a workbook saved under the other extension still opens. The
    // reader is already open; nullptr with a reason in error when the file cannot be read.
    static std::unique_ptr<SheetReader> openFile(const QString& path, QString* error = nullptr);

protected:
    bool setError(const QString& message) {
        error_ = message;
        return false;
    }
    // Common checks before opening: the file exists, is a file and is not empty.
    bool checkReadable(const QString& path);
    // For readers: beginRows() when a sheet starts, noteRow() for each row that holds a value
    // (zero-based). noteRow reports progress when the row starts a new step, and answers false
    // with a reason when the row lies past the row limit.
    void beginRows() { nextReport_ = kProgressRows; }
    bool noteRow(int row);

private:
    QString error_;
    Progress progress_;
    int rowLimit_ = 0;
    int nextReport_ = kProgressRows;
};

// Reads one sheet of the workbook at path: the one named sheetName, the first when it is empty.
bool ReadSpreadsheet(const QString& path, const QString& sheetName, SheetTable& table, QString* error = nullptr);
