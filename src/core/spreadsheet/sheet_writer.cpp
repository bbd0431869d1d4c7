/*
 * Drives the format-specific writers. begin() validates the header and opens the file, addRow()
 * carries rows over into further sheets once one is full, and finish() closes the file with the
 * column widths gathered along the way. Each cell passes through prepared() and noteWidth() before
 * the subclass's writeCell() sees it. Every failure goes through fail(), which records the first
 * reason, marks the writer closed and lets the subclass abandon its file. failed() then stops
 * every later call.
 */
#include "core/spreadsheet/sheet_writer.h"

#include <algorithm>
#include <cmath>

#include "core/spreadsheet/cell_text.h"
#include "core/spreadsheet/sheet_name.h"
#include "core/spreadsheet/xls_writer.h"
#include "core/spreadsheet/xlsx_writer.h"

namespace {

constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 80;

// Width of a text in characters of the default font: CJK and other wide characters take two.
double displayWidth(const QString& text) {
    double width = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A surrogate pair is one wide character made of two units: it counts 2 and the low half
        // is skipped.
        if (QChar::isHighSurrogate(c)) {
            width += 2;
            ++i;
        } else if (c >= 0x1100 && (c <= 0x115F || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                                   (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                                   (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6))) {
            // Code points in the listed ranges (Hangul, CJK and fullwidth forms) count 2, so "ab中"
            // measures 1 + 1 + 2 = 4.
            width += 2;
        } else {
            width += 1;
        }
    }
    return width;
}

SheetCell prepared(const SheetCell& cell) {
    if (cell.kind == SheetCell::Kind::Number && !std::isfinite(cell.number)) {
        // Neither format can store NaN or infinity as a number.
        return SheetCell::ofText(NumberText(cell.number));
    }
    if (cell.kind == SheetCell::Kind::Text) {
        // An empty text becomes an empty cell, which writeRow skips, so it neither writes anything
        // nor widens a column.
        if (cell.text.isEmpty()) return SheetCell::empty();
        if (cell.text.size() > SheetWriter::kMaxCellText) {
            int length = SheetWriter::kMaxCellText;
            // Cuts at 32767 units, or at 32766 when the last kept unit would be a high surrogate.
            if (cell.text.at(length - 1).isHighSurrogate()) --length;
            return SheetCell::ofText(cell.text.left(length));
        }
    }
    return cell;
}

}  // namespace

SheetWriter::~SheetWriter() = default;

SpreadsheetFormat SpreadsheetFormatOf(const QString& fileName) {
    return fileName.trimmed().endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? SpreadsheetFormat::Xlsx
                                                                                     : SpreadsheetFormat::Xls;
}

std::unique_ptr<SheetWriter> SheetWriter::create(SpreadsheetFormat format) {
    if (format == SpreadsheetFormat::Xlsx) return std::make_unique<XlsxWriter>();
    return std::make_unique<XlsWriter>();
}

// Only the first reason is kept, so error() names the step that failed first.
bool SheetWriter::setError(const QString& message) {
    if (error_.isEmpty()) error_ = message;
    return false;
}

bool SheetWriter::fail(const QString& message) {
    // An empty message keeps a reason the subclass already gave through setError(); a generic
    // reason is used only when there is none.
    setError(message.isEmpty() ? QStringLiteral("写入Excel文件失败。") : message);
    open_ = false;
    abandon();
    return false;
}

bool SheetWriter::begin(const QString& path, const QString& sheetName, const QStringList& header) {
    if (failed()) return false;
    // sheetCount_ stays above zero after finish(), so a writer cannot be begun a second time.
    if (open_ || sheetCount_ > 0) return fail(QStringLiteral("工作簿已经开始写入。"));
    if (path.trimmed().isEmpty()) return fail(QStringLiteral("没有指定文件名。"));
    if (header.size() > maxColumns()) {
        return fail(QStringLiteral("表格共有%1列，超过了此文件格式每个工作表最多%2列的限制。")
                        .arg(header.size())
                        .arg(maxColumns()));
    }
    baseName_ = ValidSheetName(sheetName);
    header_.clear();
    for (const QString& title : header) header_.append(SheetCell::ofText(title));
    // Each header column starts at the minimum width of 6; the header titles then widen it through
    // writeRow().
    widths_.fill(kMinWidth, header.size());
    if (!openFile(path)) return fail(QString());
    open_ = true;
    // Writes the first sheet and its header row at once, so a table with no data rows still gets
    // its header.
    return startNextSheet();
}

bool SheetWriter::startNextSheet() {
    ++sheetCount_;
    // Sheet 1 keeps the base name; later sheets get "_2", "_3" and so on.
    const QString name = sheetCount_ == 1 ? baseName_ : ContinuationSheetName(baseName_, sheetCount_);
    if (!startSheet(name)) return fail(QString());
    rowInSheet_ = 0;
    // The header goes to row 0 and leaves rowInSheet_ at 1.
    return writeRow(header_);
}

bool SheetWriter::addRow(const QVector<SheetCell>& cells) {
    if (failed()) return false;
    if (!open_) return fail(QStringLiteral("工作簿尚未开始写入。"));
    if (cells.size() > maxColumns()) {
        return fail(QStringLiteral("表格共有%1列，超过了此文件格式每个工作表最多%2列的限制。")
                        .arg(cells.size())
                        .arg(maxColumns()));
    }
    // A full sheet is only noticed when the next row arrives, so a sheet that ends exactly full is
    // not followed by an empty one. With 65536 rows per sheet, the first sheet holds the header
    // and 65535 data rows.
    if (rowInSheet_ >= maxRowsPerSheet() && !startNextSheet()) return false;
    if (!writeRow(cells)) return false;
    ++dataRows_;
    return true;
}

bool SheetWriter::writeRow(const QVector<SheetCell>& cells) {
    for (int column = 0; column < cells.size(); ++column) {
        const SheetCell cell = prepared(cells.at(column));
        if (cell.isEmpty()) continue;
        noteWidth(column, cell);
        if (!writeCell(rowInSheet_, column, cell)) return fail(QString());
    }
    ++rowInSheet_;
    return true;
}

void SheetWriter::noteWidth(int column, const SheetCell& cell) {
    if (column >= widths_.size()) widths_.resize(column + 1, kMinWidth);
    // Adds two characters of padding. Numbers are measured as NumberText shows them, so 12.5 needs
    // 4 + 2 = 6. The result is clamped to be never narrower than before and never wider than 80.
    const double width =
        displayWidth(cell.kind == SheetCell::Kind::Number ? NumberText(cell.number) : cell.text) + 2;
    widths_[column] = std::min(std::max(widths_.at(column), width), kMaxWidth);
}

bool SheetWriter::finish() {
    if (failed()) return false;
    if (!open_) return fail(QStringLiteral("工作簿尚未开始写入。"));
    // The widths cover the widest column any row reached, not just the header's columns.
    if (!closeFile(widths_)) return fail(QString());
    open_ = false;
    return true;
}
