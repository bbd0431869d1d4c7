#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class ImportSheet;
class SheetReader;

// The workbook an import page reads its preview from, through the program's own readers
// (.xls and .xlsx, told apart by their content). A sheet is read under the wait panel, which
// counts the rows read and keeps the windows painted; a sheet with values below row kMaxRows
// (the rows of an Excel 97-2003 sheet) is refused.
class ImportWorkbook {
public:
    static constexpr int kMaxRows = 65536;

    ImportWorkbook();
    ~ImportWorkbook();
    ImportWorkbook(const ImportWorkbook&) = delete;
    ImportWorkbook& operator=(const ImportWorkbook&) = delete;

    // Opens the file; false with the reason in error() (a previous workbook is closed anyway).
    bool Open(const QString& path);
    void Close();
    bool isOpen() const { return reader_ != nullptr; }
    const QString& fileName() const { return path_; }
    QStringList SheetNames() const;
    // Reads a sheet into a preview; false with the reason in error().
    bool Load(int sheetIndex, ImportSheet& preview);
    const QString& error() const { return error_; }

private:
    std::unique_ptr<SheetReader> reader_;
    QString path_;
    QString error_;
};
