#pragma once

#include <QString>
#include <QStringList>

#include "core/spreadsheet/sheet_reader.h"

// Excel 97-2003 workbooks (BIFF5 and BIFF8 in a compound document) read through FreeXL, which
// loads the whole workbook at open().
class XlsReader final : public SheetReader {
public:
    XlsReader() = default;
    ~XlsReader() override;
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    bool open(const QString& path) override;
    QStringList sheetNames() const override { return names_; }
    bool readSheet(int index, SheetTable& table) override;

private:
    void close();
    bool libraryError(int code);

    const void* handle_ = nullptr;
    QStringList names_;
};
