/*
 * Writes a workbook through libxlsxwriter into a hidden, uniquely named file beside the target,
 * then puts it in the target's place. The base class drives the calls in order: openFile creates
 * that file and the workbook in constant-memory mode with a "@" (text) number format, startSheet
 * adds a worksheet, writeCell writes into the newest sheet, and closeFile sets column widths,
 * writes the workbook and renames it over the target. abandon frees an unfinished workbook and
 * deletes its file; the destructor and openFile both call it, so a failed or dropped export leaves
 * no file behind.
 */
#include "core/spreadsheet/xlsx_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <xlsxwriter.h>

namespace {

// The XML of a workbook writes characters it cannot carry as _xHHHH_, so a text that holds such
// a sequence itself keeps it by escaping its underscore as _x005F_.
QString escapedText(const QString& text) {
    // A text without "_x" cannot hold such a sequence and is returned as it is.
    if (!text.contains(QLatin1String("_x"))) return text;
    static const QRegularExpression sequence(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString out = text;
    // The group keeps the original sequence after the new escape: "a_x0041_b" becomes
    // "a_x005F_x0041_b".
    out.replace(sequence, QStringLiteral("_x005F_\\1"));
    // Past the cell limit the escapes would be refused; the plain text still fits.
    return out.size() > SheetWriter::kMaxCellText ? text : out;
}

}  // namespace

XlsxWriter::XlsxWriter() = default;

XlsxWriter::~XlsxWriter() { abandon(); }

bool XlsxWriter::libraryError(int code, const QString& what) {
    // Joins the caller's description with the library's message for the code and returns whatever
    // setError returns, so call sites can return it directly as their failure.
    return setError(QStringLiteral("%1：%2").arg(what, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(code)))));
}

bool XlsxWriter::openFile(const QString& path) {
    // Discards any workbook or temporary file left from an earlier export before a new one starts.
    abandon();
    path_ = path;
    const QFileInfo target(path);
    if (target.isDir()) return setError(QStringLiteral("“%1”是一个文件夹。").arg(path));

    // A new file beside the target, so the final rename stays on one file system; made here so
    // that a folder we cannot write to shows before any row is written.
    const QDir folder = target.absoluteDir();
    if (!folder.exists()) return setError(QStringLiteral("文件夹“%1”不存在。").arg(folder.path()));
    // Tries 11 random names in all, such as ".report.xlsx.0a1b2c3d.part"; NewOnly makes open fail
    // on a name that already exists, so no existing file is ever truncated.
    for (int attempt = 0;; ++attempt) {
        const QString candidate = folder.filePath(QStringLiteral(".%1.%2.part")
                                                      .arg(target.fileName())
                                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // The empty file stays on disk when part goes out of scope; the library writes into it
        // later by path.
        QFile part(candidate);
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            partPath_ = candidate;
            break;
        }
        if (attempt == 10) {
            return setError(QStringLiteral("无法在“%1”中创建文件：%2").arg(folder.path(), part.errorString()));
        }
    }

    lxw_workbook_options options{};
    // Constant memory keeps only the current row in memory; zip64 lets the package grow past the
    // plain zip size limits.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    workbook_ = workbook_new_opt(QFile::encodeName(partPath_).constData(), &options);
    if (!workbook_) {
        // Here abandon deletes the empty temporary file.
        abandon();
        return setError(QStringLiteral("无法创建Excel工作簿。"));
    }
    textFormat_ = workbook_add_format(workbook_);
    // If the format cannot be created, textFormat_ stays null and text columns are written without
    // a format.
    if (textFormat_) format_set_num_format(textFormat_, "@");
    return true;
}

bool XlsxWriter::startSheet(const QString& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, name.toUtf8().constData());
    if (!sheet) return setError(QStringLiteral("无法添加工作表“%1”。").arg(name));
    sheets_.push_back(sheet);
    return true;
}

bool XlsxWriter::writeCell(int row, int column, const SheetCell& cell) {
    // Expects startSheet to have succeeded at least once; each cell goes to the most recently
    // added sheet.
    lxw_worksheet* sheet = sheets_.back();
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    // Numbers never get the text format; only strings in columns the base reports as text do.
    lxw_format* format = isTextColumn(column) ? textFormat_ : nullptr;
    const lxw_error result =
        cell.kind == SheetCell::Kind::Number
            ? worksheet_write_number(sheet, r, c, cell.number, nullptr)
            : worksheet_write_string(sheet, r, c, escapedText(cell.text).toUtf8().constData(), format);
    if (result != LXW_NO_ERROR) return libraryError(result, QStringLiteral("写入单元格失败"));
    return true;
}

bool XlsxWriter::closeFile(const QVector<double>& columnWidths) {
    // Every sheet gets the same widths; columns past the end of columnWidths are left untouched.
    for (lxw_worksheet* sheet : sheets_) {
        for (int column = 0; column < columnWidths.size(); ++column) {
            const auto c = static_cast<lxw_col_t>(column);
            worksheet_set_column(sheet, c, c, columnWidths.at(column),
                                 isTextColumn(column) ? textFormat_ : nullptr);
        }
    }
    // Closing writes the file and frees the workbook whatever the outcome.
    const lxw_error result = workbook_close(workbook_);
    // workbook_close has already freed these, so they are cleared to keep abandon from freeing
    // them a second time.
    workbook_ = nullptr;
    textFormat_ = nullptr;
    sheets_.clear();
    if (result != LXW_NO_ERROR) {
        // On failure the partial file is deleted and the existing target is left as it was.
        QFile::remove(partPath_);
        partPath_.clear();
        return libraryError(result, QStringLiteral("保存Excel文件失败"));
    }
    // The target is removed first because QFile::rename does not replace an existing file.
    if (QFileInfo::exists(path_) && !QFile::remove(path_)) {
        QFile::remove(partPath_);
        partPath_.clear();
        return setError(QStringLiteral("无法替换文件“%1”。").arg(path_));
    }
    if (!QFile::rename(partPath_, path_)) {
        QFile::remove(partPath_);
        partPath_.clear();
        return setError(QStringLiteral("无法保存文件“%1”。").arg(path_));
    }
    // The file now lives under the target's name, so a later abandon has nothing to delete.
    partPath_.clear();
    return true;
}

void XlsxWriter::abandon() {
    // Reached from a failed openFile, from the destructor and before each new export;
    // lxw_workbook_free discards the workbook without writing it.
    if (workbook_) {
        lxw_workbook_free(workbook_);
        workbook_ = nullptr;
    }
    textFormat_ = nullptr;
    sheets_.clear();
    if (!partPath_.isEmpty()) {
        QFile::remove(partPath_);
        partPath_.clear();
    }
}
