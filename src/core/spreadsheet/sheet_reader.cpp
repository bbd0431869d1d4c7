/*
 * Holds the parts shared by the workbook readers: looking up a sheet by name, checks before
 * opening, row-limit and progress bookkeeping, and choosing a reader from a file's first bytes.
 * ReadSpreadsheet ties them together: openFile picks and opens a reader, then one sheet is read
 * either by name or at position 0.
 */
#include "core/spreadsheet/sheet_reader.h"

#include <QFile>
#include <QFileInfo>

#include "core/spreadsheet/xls_reader.h"
#include "core/spreadsheet/xlsx_reader.h"

SheetReader::~SheetReader() = default;

bool SheetReader::readSheet(const QString& name, SheetTable& table) {
    const QStringList names = sheetNames();
    for (int i = 0; i < names.size(); ++i) {
        // Compares names without regard to case; the first match wins.
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return readSheet(i, table);
    }
    return setError(QStringLiteral("Excel文件中没有名为“%1”的工作表。").arg(name));
}

bool SheetReader::checkReadable(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return setError(QStringLiteral("文件“%1”不存在。").arg(path));
    if (!info.isFile()) return setError(QStringLiteral("“%1”不是一个文件。").arg(path));
    if (info.size() == 0) return setError(QStringLiteral("文件“%1”是空的，不是有效的Excel文件。").arg(path));
    return true;
}

bool SheetReader::noteRow(int row) {
    // Rows are zero-based, so a limit of 1000 refuses row index 1000, which is the 1001st row.
    if (rowLimit_ > 0 && row >= rowLimit_) {
        return setError(
            QStringLiteral("该工作表超过%1行，无法读取。请分成几个文件，每个不超过%1行。").arg(rowLimit_));
    }
    if (row >= nextReport_) {
        // Moves the next report to the next multiple of kProgressRows above row. Row 1234 is
        // reported and sets it to 1500, so rows skipped between calls still give one report per
        // step.
        nextReport_ = (row / kProgressRows + 1) * kProgressRows;
        if (progress_) progress_(row);
    }
    return true;
}

std::unique_ptr<SheetReader> SheetReader::openFile(const QString& path, QString* error) {
    QByteArray magic;
    {
        QFile file(path);
        // A file that cannot be opened leaves magic empty. The choice then falls to the extension,
        // and open() reports the reason.
        if (file.open(QIODevice::ReadOnly)) magic = file.read(8);
    }
    std::unique_ptr<SheetReader> reader;
    // These are the same eight bytes WriteCompoundFile writes at the start of its header.
    if (magic.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        reader = std::make_unique<XlsReader>();
    } else if (magic.startsWith("PK")) {
        reader = std::make_unique<XlsxReader>();
    } else if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        reader = std::make_unique<XlsxReader>();  // reports what is wrong with the file
    } else {
        reader = std::make_unique<XlsReader>();
    }
    if (!reader->open(path)) {
        if (error) *error = reader->error();
        return nullptr;
    }
    return reader;
}

bool ReadSpreadsheet(const QString& path, const QString& sheetName, SheetTable& table, QString* error) {
    std::unique_ptr<SheetReader> reader = SheetReader::openFile(path, error);
    if (!reader) return false;
    bool ok = false;
    if (!sheetName.isEmpty()) ok = reader->readSheet(sheetName, table);
    else if (!reader->sheetNames().isEmpty()) ok = reader->readSheet(0, table);
    // With no sheet name and no sheets, ok stays false while the reader has no error, hence the
    // fallback message.
    if (!ok && error) {
        *error = reader->error().isEmpty() ? QStringLiteral("Excel文件中没有工作表。") : reader->error();
    }
    return ok;
}
