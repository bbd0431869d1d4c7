#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "core/spreadsheet/sheet_reader.h"

class QXmlStreamReader;

// Excel 2007 workbooks: the zip container through minizip, its XML parts through
// QXmlStreamReader. Follows the package relationships to the workbook, its sheets, the shared
// strings and the cell styles (to tell date cells from numbers); reads shared, inline, rich and
// formula-result texts, numbers, truth values and error values. Parts are streamed, and a part
// larger than kMaxPartSize unpacked is refused.
class XlsxReader final : public SheetReader {
public:
    XlsxReader();
    ~XlsxReader() override;
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    bool open(const QString& path) override;
    QStringList sheetNames() const override;
    bool readSheet(int index, SheetTable& table) override;

    static constexpr qint64 kMaxPartSize = qint64(1) << 30;

    // A sheet whose table would hold more cells than this (empty ones before the last filled
    // cell of a row included) is refused rather than filling the memory; by default as many
    // cells as an Excel 97-2003 sheet holds.
    static constexpr qint64 kDefaultCellLimit = qint64(65536) * 256;
    void setCellLimit(qint64 cells) { cellLimit_ = cells; }

private:
    struct SheetEntry {
        QString name;
        QString part;
    };
    struct Relationship {
        QString type;
        QString target;  // resolved to a path inside the package
    };
    class Part;

    bool readRelationships(const QString& ofPart, QHash<QString, Relationship>& relationships);
    bool readWorkbook(const QString& workbookPart);
    bool readSharedStrings(const QString& part);
    bool readStyles(const QString& part);
    bool readCells(QXmlStreamReader& xml, SheetTable& table);
    QString cellText(const QString& type, int style, const QString& value, const QString& inlineText, bool& ok);
    bool xmlError(const QString& part, const QXmlStreamReader& xml);

    class Archive;
    std::unique_ptr<Archive> zip_;
    QVector<SheetEntry> sheets_;
    QStringList sharedStrings_;
    QVector<int> styleKinds_;  // per cell format: a NumberFormatKind
    bool date1904_ = false;
    qint64 cellLimit_ = kDefaultCellLimit;
};
