#pragma once

#include <QString>
#include <QStringList>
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

private:
    QString error_;
};

// Reads one sheet of the workbook at path: the one named sheetName, the first when it is empty.
bool ReadSpreadsheet(const QString& path, const QString& sheetName, SheetTable& table, QString* error = nullptr);
