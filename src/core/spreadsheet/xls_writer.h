#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/spreadsheet/sheet_writer.h"

// Excel 97-2003 workbooks: BIFF8 records (workbook globals with the shared string table, one
// worksheet substream per sheet) in a compound document stream named "Workbook". Texts are
// kept in the shared string table, numbers as IEEE doubles; the whole workbook is assembled
// in memory and written at finish().
class XlsWriter final : public SheetWriter {
public:
    XlsWriter();
    ~XlsWriter() override;

    int maxRowsPerSheet() const override { return 65536; }
    int maxColumns() const override { return 256; }

protected:
    bool openFile(const QString& path) override;
    bool startSheet(const QString& name) override;
    bool writeCell(int row, int column, const SheetCell& cell) override;
    bool closeFile(const QVector<double>& columnWidths) override;
    void abandon() override;

private:
    struct PendingRow {
        int row = 0;
        int firstColumn = 0;
        int lastColumn = 0;
        QByteArray cells;
    };
    struct Sheet {
        QString name;
        QByteArray cellTable;              // finished blocks of ROW records and their cells
        std::vector<PendingRow> block;     // rows of the block being filled
        int rowCount = 0;                  // last row + 1
        int columnCount = 0;               // last column + 1
    };

    quint32 stringIndex(const QString& text);
    static void flushBlock(Sheet& sheet);
    // The globals substream; offsetPositions gets where each sheet's stream offset is to be patched.
    QByteArray globals(QVector<int>& offsetPositions) const;
    QByteArray worksheet(const Sheet& sheet, bool selected, const QVector<double>& columnWidths) const;

    QString path_;
    std::vector<Sheet> sheets_;
    QHash<QString, quint32> stringIndex_;
    QStringList strings_;
    quint32 stringRefs_ = 0;
};
