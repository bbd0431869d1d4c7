#pragma once

#include <QString>
#include <vector>

#include "core/spreadsheet/sheet_writer.h"

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

// Excel 2007 workbooks through libxlsxwriter, in its constant-memory mode: each row goes to a
// temporary file as soon as the next one starts, texts are stored inline in the cells. The
// workbook is assembled beside the target under a temporary name and renamed at finish().
class XlsxWriter final : public SheetWriter {
public:
    XlsxWriter();
    ~XlsxWriter() override;

    int maxRowsPerSheet() const override { return 1048576; }
    int maxColumns() const override { return 16384; }

protected:
    bool openFile(const QString& path) override;
    bool startSheet(const QString& name) override;
    bool writeCell(int row, int column, const SheetCell& cell) override;
    bool closeFile(const QVector<double>& columnWidths) override;
    void abandon() override;

private:
    bool libraryError(int code, const QString& what);

    QString path_;
    QString partPath_;
    lxw_workbook* workbook_ = nullptr;
    lxw_format* textFormat_ = nullptr;  // "@", owned by the workbook
    std::vector<lxw_worksheet*> sheets_;
};
