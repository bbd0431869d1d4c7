/*
 * Wraps a spreadsheet reader for an import page. Open replaces any previous reader, refuses a file
 * without sheets and sets the reader's row limit to kMaxRows. Load reads one sheet of the open
 * file into a preview. Both run under a wait panel, and failures leave their text in error_.
 */
#include "masterdata/rules/import_workbook.h"

#include <QCoreApplication>

#include "core/prompter.h"
#include "core/spreadsheet/sheet_reader.h"
#include "core/spreadsheet/sheet_table.h"
#include "masterdata/rules/import_sheet.h"

namespace {

const QString kLoadingText = QStringLiteral("正在载入EXCEL文件，请稍候......");

}  // namespace

ImportWorkbook::ImportWorkbook() = default;
ImportWorkbook::~ImportWorkbook() = default;

bool ImportWorkbook::Open(const QString& path) {
    // Closing first means a failed open leaves the workbook closed rather than still on the
    // previous file.
    Close();
    error_.clear();
    WaitScope wait(QString(), kLoadingText);
    reader_ = SheetReader::openFile(path, &error_);
    if (!reader_) return false;
    if (reader_->sheetNames().isEmpty()) {
        reader_.reset();
        error_ = QStringLiteral("Excel文件中没有工作表。");
        return false;
    }
    reader_->setRowLimit(kMaxRows);
    path_ = path;
    return true;
}

void ImportWorkbook::Close() {
    reader_.reset();
    path_.clear();
}

QStringList ImportWorkbook::SheetNames() const { return reader_ ? reader_->sheetNames() : QStringList(); }

bool ImportWorkbook::Load(int sheetIndex, ImportSheet& preview) {
    if (!reader_) {
        error_ = QStringLiteral("Excel文件尚未打开。");
        return false;
    }
    WaitScope wait(QString(), kLoadingText);
    reader_->setProgress([&wait](int rows) {
        wait.setText(kLoadingText + QStringLiteral("\n已读取 %1 行").arg(rows));
        // Painting goes on; input waits until the sheet is read.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    SheetTable table;
    const bool read = reader_->readSheet(sheetIndex, table);
    // The callback captures the local wait panel by reference, so it is cleared before wait goes
    // out of scope.
    reader_->setProgress({});
    if (!read) {
        error_ = reader_->error();
        return false;
    }
    preview = ImportSheet::FromTable(table);
    return true;
}
