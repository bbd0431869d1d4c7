/*
 * Reads Excel 97-2003 workbooks through the FreeXL library. open() keeps the library handle and
 * the sheet names until close(), which the destructor and every new open() call. readSheet()
 * selects a sheet in that handle, walks its full dimensions cell by cell and turns each value into
 * text. Library codes become Chinese reasons through libraryError(), with the numeric code
 * appended.
 */
#include "core/spreadsheet/xls_reader.h"

#include <QFile>
#include <freexl.h>

#include "core/spreadsheet/cell_text.h"

XlsReader::~XlsReader() { close(); }

// May be called on a reader that is not open. Afterwards readSheet() refuses until the next
// successful open().
void XlsReader::close() {
    if (handle_) freexl_close(handle_);
    handle_ = nullptr;
    names_.clear();
}

bool XlsReader::libraryError(int code) {
    QString reason;
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        reason = QStringLiteral("文件不存在或无法打开。");
        break;
    case FREEXL_INSUFFICIENT_MEMORY:
        reason = QStringLiteral("内存不足，无法读取该文件。");
        break;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        reason = QStringLiteral("该文件不是Excel 97-2003格式的文件(xls)。");
        break;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        reason = QStringLiteral("该文件中没有Excel工作簿。");
        break;
    case FREEXL_UNSUPPORTED_CHARSET:
        reason = QStringLiteral("该文件使用了不支持的字符集。");
        break;
    default:
        reason = QStringLiteral("该Excel文件已经损坏或格式无法识别。");
        break;
    }
    // Keeps the numeric code in the message, so codes that share the generic reason can still be
    // told apart.
    return setError(QStringLiteral("%1（错误代码 %2）").arg(reason).arg(code));
}

bool XlsReader::open(const QString& path) {
    // Reopening drops the previous workbook and its names first.
    close();
    if (!checkReadable(path)) return false;
    // The path is passed in the local file-system encoding given by QFile::encodeName.
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle_);
    if (opened != FREEXL_OK) {
        close();
        return libraryError(opened);
    }
    unsigned int info = 0;
    // A password-protected workbook is refused after opening. A failed query is not treated as
    // protection, and opening goes on.
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        close();
        return setError(QStringLiteral("该Excel文件设有密码保护，请先在Excel中取消密码后再试。"));
    }
    unsigned int sheets = 0;
    const int counted = freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (counted != FREEXL_OK) {
        close();
        return libraryError(counted);
    }
    // Sheet indices go to the library as unsigned short, so at most 65536 names are listed. A
    // sheet whose name cannot be read is listed as "Sheet" plus its one-based position.
    for (unsigned int i = 0; i < sheets && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) {
            names_.append(QStringLiteral("Sheet%1").arg(i + 1));
        } else {
            names_.append(QString::fromUtf8(name));
        }
    }
    return true;
}

bool XlsReader::readSheet(int index, SheetTable& table) {
    if (!handle_) return setError(QStringLiteral("Excel文件尚未打开。"));
    if (index < 0 || index >= names_.size()) return setError(QStringLiteral("Excel文件中没有第%1个工作表。").arg(index + 1));
    // Selects the sheet in the library's handle; the dimension query and the cell reads below
    // refer to it.
    const int selected = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index));
    if (selected != FREEXL_OK) return libraryError(selected);
    unsigned int rows = 0;
    unsigned short columns = 0;
    const int measured = freexl_worksheet_dimensions(handle_, &rows, &columns);
    if (measured != FREEXL_OK) return libraryError(measured);

    // Collects rows in a local table and moves them into table only at the end, so a failure
    // leaves the caller's table as it was.
    SheetTable result;
    result.name = names_.at(index);
    beginRows();
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            // Cells the library cannot read are skipped as if they were empty.
            if (freexl_get_cell_value(handle_, row, column, &value) != FREEXL_OK) continue;
            QString text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                // Whole numbers arrive as integers and are printed as such; doubles go through
                // NumberText.
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = NumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // Text and date-like cells arrive from the library as UTF-8 text and are taken as
                // they stand.
                if (value.value.text_value) text = QString::fromUtf8(value.value.text_value);
                break;
            default:
                break;
            }
            // Empty values are skipped before noteRow, so empty rows never count toward the row
            // limit or progress.
            if (text.isEmpty()) continue;
            // noteRow runs once per non-empty cell, not per row. Repeated calls for the same row
            // change nothing after the first.
            if (!noteRow(static_cast<int>(row))) return false;
            result.setCell(static_cast<int>(row), column, text);
        }
    }
    table = std::move(result);
    return true;
}
