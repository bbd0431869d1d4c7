/*
 * Reads xlsx workbooks by streaming XML parts out of the zip package one at a time instead of
 * unpacking the whole file. open() follows the package relationships to the workbook part, then
 * reads the sheet list, the 1904-date flag, the shared strings and the cell formats' number kinds,
 * which stay in members for later readSheet() calls. Each part goes through Part, which locates a
 * zip entry and exposes it as a sequential ZipEntryDevice for QXmlStreamReader. After parsing,
 * Part::failed() closes the entry so that unpacking errors found late still fail the read.
 * readCells() places cells by reference or position, and cellText() turns each value into text
 * using the shared strings and number kinds.
 */
#include "core/spreadsheet/xlsx_reader.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QFile>
#include <QIODevice>
#include <minizip/unzip.h>

#include "core/spreadsheet/cell_text.h"

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

const QString kBroken = QStringLiteral("该Excel文件已经损坏或格式无法识别");

// Tests only the local name, so a prefixed element such as x:row matches too.
bool isElement(const QXmlStreamReader& xml, QLatin1String name) {
    return xml.isStartElement() && xml.name() == name;
}

// Attribute by local name, whatever its prefix.
QString attribute(const QXmlStreamReader& xml, QLatin1String name) {
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        if (a.name() == name) return a.value().toString();
    }
    return {};
}

// The relationship id of an element: an "id" attribute in a namespace (r:id).
QString relationshipId(const QXmlStreamReader& xml) {
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) return a.value().toString();
    }
    return {};
}

// Relationship types are URIs, so matching the part after the last slash accepts every namespace
// variant; ".../officeDocument" matches the suffix "officeDocument".
bool typeIs(const QString& type, QLatin1String suffix) { return type.endsWith(QLatin1Char('/') + suffix); }

// Characters the XML cannot carry are written as _xHHHH_; "_x005F_" stands for "_".
QString decodeEscapes(QString text) {
    // Returns the text unchanged when it has no escape at all, which skips the regular expression
    // for most strings.
    if (!text.contains(QLatin1String("_x"))) return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    int from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        // Each match keeps its own four hex digits, so "_x000D_" becomes a carriage return and
        // "_x005F_" becomes "_". The text between matches is copied unchanged.
        out += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// The text of a string item (<si> or <is>): its <t> elements, direct or in rich-text runs,
// without the phonetic guides (<rPh>). Leaves the reader on the item's end element.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    // Depth counts the open elements inside the item, starting at 1 for the item itself. Reading a
    // <t> or skipping an <rPh> consumes that element's end tag, so only other elements, such as
    // <r>, change the depth.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // Escapes are decoded once, after all the runs have been joined.
    return decodeEscapes(text);
}

// "AB12" as a zero-based row and column; false when it is not a cell reference in range.
bool parseCellReference(QStringView ref, int& row, int& column) {
    int i = 0;
    qint64 col = 0;
    // Only ASCII letters count as column letters. For "AB12", A gives 1 and B gives 1*26+2=28, so
    // the result is column 27 and row 11, both zero-based.
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 0x80) {
        col = col * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        // Checking on each letter keeps a long run of letters from overflowing and rejects
        // anything past column 16384 (XFD).
        if (col > kMaxColumns) return false;
        ++i;
    }
    // Rejects a reference with no letters and one with no digits, such as "12" or "AB".
    if (i == 0 || i == ref.size()) return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > kMaxRows) return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(col - 1);
    return true;
}

// A package path: a target relative to the folder of the part that names it, or absolute.
QString resolveTarget(const QString& fromPart, const QString& target) {
    // A leading slash means a path from the package root, so "/xl/styles.xml" becomes
    // "xl/styles.xml". Any other target is joined to the folder of the naming part and cleaned, so
    // "worksheets/sheet1.xml" named by "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
    if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
    const int slash = fromPart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : fromPart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

}  // namespace

// The open zip archive.
class XlsxReader::Archive {
public:
    // Owns the minizip handle. The path is encoded with the platform's file-name encoding, and a
    // failed open leaves a null handle that isOpen() reports.
    explicit Archive(const QString& path) : handle_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Archive() {
        if (handle_) unzClose(handle_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    bool isOpen() const { return handle_ != nullptr; }
    unzFile handle() const { return handle_; }

private:
    unzFile handle_;
};

namespace {

// The current entry of an archive as a sequential device, unpacked while it is read.
class ZipEntryDevice : public QIODevice {
public:
    explicit ZipEntryDevice(unzFile zip) : zip_(zip) {}
    bool isSequential() const override { return true; }
    bool broken() const { return broken_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // A single request is capped at 1 MiB to fit minizip's unsigned length. A return of 0
        // means the entry has ended, and a negative return marks the device broken so that
        // Part::failed() can report it.
        const int got = unzReadCurrentFile(zip_, data, static_cast<unsigned>(qMin<qint64>(maxSize, 1 << 20)));
        if (got < 0) {
            broken_ = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile zip_;
    bool broken_ = false;
};

}  // namespace

// One part of the package opened for streaming.
class XlsxReader::Part {
public:
    // Holds a reference to the archive, so the Archive must outlive the Part. Only one Part may
    // have an entry open at a time, because minizip keeps a single current entry.
    Part(Archive& zip, const QString& name) : zip_(zip), name_(name) {}
    ~Part() {
        if (entryOpen_) unzCloseCurrentFile(zip_.handle());
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    // False with a reason when the part is missing, too large or cannot be unpacked; a missing
    // part is not an error when optional.
    bool open(QString& error, bool optional = false) {
        if (unzLocateFile(zip_.handle(), name_.toUtf8().constData(), 2) != UNZ_OK) {  // 2: any case
            if (!optional) error = QStringLiteral("%1：缺少“%2”。").arg(kBroken, name_);
            missing_ = true;
            return false;
        }
        unz_file_info64 info{};
        // The declared uncompressed size is checked against kMaxPartSize before anything is
        // unpacked.
        if (unzGetCurrentFileInfo64(zip_.handle(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > static_cast<ZPOS64_T>(kMaxPartSize)) {
            error = QStringLiteral("%1：“%2”过大。").arg(kBroken, name_);
            return false;
        }
        if (unzOpenCurrentFile(zip_.handle()) != UNZ_OK) {
            error = QStringLiteral("%1：无法解压“%2”。").arg(kBroken, name_);
            return false;
        }
        entryOpen_ = true;
        device_ = std::make_unique<ZipEntryDevice>(zip_.handle());
        device_->open(QIODevice::ReadOnly);
        return true;
    }
    bool missing() const { return missing_; }
    QIODevice* device() { return device_.get(); }
    // Unpacking errors (damaged data, a wrong checksum) show up only while and after reading.
    bool failed() {
        // Must be called after the XML has been read to the end. Closing the entry is what checks
        // the CRC, and the flag cleared here stops the destructor from closing the entry a second
        // time.
        if (!entryOpen_) return false;
        entryOpen_ = false;
        const int closed = unzCloseCurrentFile(zip_.handle());
        return device_->broken() || closed != UNZ_OK;
    }

private:
    Archive& zip_;
    QString name_;
    std::unique_ptr<ZipEntryDevice> device_;
    bool entryOpen_ = false;
    bool missing_ = false;
};

XlsxReader::XlsxReader() = default;
XlsxReader::~XlsxReader() = default;

bool XlsxReader::xmlError(const QString& part, const QXmlStreamReader& xml) {
    // With no XML error, the reason for the failure can only be that unpacking failed, so the
    // message names damaged compressed data instead of a line number.
    if (!xml.hasError()) return setError(QStringLiteral("%1：“%2”的压缩数据已损坏。").arg(kBroken, part));
    return setError(QStringLiteral("%1：“%2”第%3行：%4").arg(kBroken, part).arg(xml.lineNumber()).arg(xml.errorString()));
}

bool XlsxReader::open(const QString& path) {
    // Drops everything from a previous open first, so a failed open never leaves old sheets,
    // strings or formats behind.
    zip_.reset();
    sheets_.clear();
    sharedStrings_.clear();
    styleKinds_.clear();
    date1904_ = false;
    if (!checkReadable(path)) return false;

    auto zip = std::make_unique<Archive>(path);
    if (!zip->isOpen()) {
        return setError(QStringLiteral("该文件不是Excel 2007及以上格式的文件(xlsx)，或文件已经损坏。"));
    }
    zip_ = std::move(zip);

    QHash<QString, Relationship> packageRels;
    if (!readRelationships(QString(), packageRels)) return false;
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    // Falls back to xl/workbook.xml when the package relationships are missing or name no
    // officeDocument part.
    for (const Relationship& rel : packageRels) {
        if (typeIs(rel.type, QLatin1String("officeDocument"))) workbookPart = rel.target;
    }
    if (!readWorkbook(workbookPart)) {
        // Releasing the archive here makes a later readSheet() fail with "not open" instead of
        // reading half-loaded state.
        zip_.reset();
        return false;
    }
    return true;
}

QStringList XlsxReader::sheetNames() const {
    QStringList names;
    for (const SheetEntry& sheet : sheets_) names.append(sheet.name);
    return names;
}

bool XlsxReader::readRelationships(const QString& ofPart, QHash<QString, Relationship>& relationships) {
    const int slash = ofPart.lastIndexOf(QLatin1Char('/'));
    // The relationships of a part live in a _rels folder beside it, so "xl/workbook.xml" uses
    // "xl/_rels/workbook.xml.rels". An empty name means the package itself, "_rels/.rels".
    const QString relsPart = ofPart.isEmpty() ? QStringLiteral("_rels/.rels")
                                              : ofPart.left(slash + 1) + QStringLiteral("_rels/") + ofPart.mid(slash + 1) +
                                                    QStringLiteral(".rels");
    Part part(*zip_, relsPart);
    QString error;
    // A missing relationships part is not an error; it just leaves the map empty.
    if (!part.open(error, true)) return part.missing() ? true : setError(error);
    QXmlStreamReader xml(part.device());
    while (!xml.atEnd()) {
        xml.readNext();
        if (isElement(xml, QLatin1String("Relationship"))) {
            // External targets point outside the package and cannot be opened as parts, so they
            // are left out.
            if (attribute(xml, QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            const QString target = attribute(xml, QLatin1String("Target"));
            // Targets are resolved relative to the owning part as they are stored. If an Id
            // appears twice, the later entry replaces the earlier one.
            relationships.insert(attribute(xml, QLatin1String("Id")),
                                 {attribute(xml, QLatin1String("Type")), resolveTarget(ofPart, target)});
        }
    }
    if (xml.hasError() || part.failed()) return xmlError(relsPart, xml);
    return true;
}

bool XlsxReader::readWorkbook(const QString& workbookPart) {
    QHash<QString, Relationship> rels;
    // The relationships are read first because each <sheet> element names its part only through an
    // r:id.
    if (!readRelationships(workbookPart, rels)) return false;

    Part part(*zip_, workbookPart);
    QString error;
    if (!part.open(error)) {
        return setError(part.missing() ? QStringLiteral("该文件不是Excel 2007及以上格式的文件(xlsx)：其中没有工作簿。")
                                       : error);
    }
    QXmlStreamReader xml(part.device());
    while (!xml.atEnd()) {
        xml.readNext();
        if (isElement(xml, QLatin1String("workbookPr"))) {
            const QString value = attribute(xml, QLatin1String("date1904"));
            date1904_ = value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (isElement(xml, QLatin1String("sheet"))) {
            const auto rel = rels.constFind(relationshipId(xml));
            SheetEntry entry;
            entry.name = attribute(xml, QLatin1String("name"));
            // A sheet whose r:id has no relationship keeps an empty part. It is still listed, and
            // readSheet() reports it as not found.
            if (rel != rels.constEnd()) entry.part = rel->target;
            sheets_.append(entry);
        }
    }
    if (xml.hasError() || part.failed()) return xmlError(workbookPart, xml);
    if (sheets_.isEmpty()) return setError(QStringLiteral("Excel文件中没有工作表。"));

    // Shared strings and styles are loaded only after the sheet list has been read and found
    // non-empty. Their parts are optional.
    for (const Relationship& rel : std::as_const(rels)) {
        if (typeIs(rel.type, QLatin1String("sharedStrings")) && !readSharedStrings(rel.target)) return false;
        if (typeIs(rel.type, QLatin1String("styles")) && !readStyles(rel.target)) return false;
    }
    return true;
}

bool XlsxReader::readSharedStrings(const QString& partName) {
    Part part(*zip_, partName);
    QString error;
    if (!part.open(error, true)) return part.missing() ? true : setError(error);
    QXmlStreamReader xml(part.device());
    while (!xml.atEnd()) {
        xml.readNext();
        if (isElement(xml, QLatin1String("si"))) sharedStrings_.append(readStringItem(xml));
    }
    if (xml.hasError() || part.failed()) return xmlError(partName, xml);
    return true;
}

bool XlsxReader::readStyles(const QString& partName) {
    Part part(*zip_, partName);
    QString error;
    if (!part.open(error, true)) return part.missing() ? true : setError(error);
    QHash<int, NumberFormatKind> customFormats;
    QXmlStreamReader xml(part.device());
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isElement(xml, QLatin1String("numFmt"))) {
            // Custom formats are collected in document order. An xf sees only the numFmt elements
            // that came before it, which in the usual layout is all of them.
            customFormats.insert(attribute(xml, QLatin1String("numFmtId")).toInt(),
                                 NumberFormatCodeKind(attribute(xml, QLatin1String("formatCode"))));
        } else if (isElement(xml, QLatin1String("cellXfs"))) {
            inCellFormats = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = false;
        } else if (inCellFormats && isElement(xml, QLatin1String("xf"))) {
            const int id = attribute(xml, QLatin1String("numFmtId")).toInt();
            const NumberFormatKind kind = customFormats.value(id, BuiltInNumberFormatKind(id));
            styleKinds_.append(static_cast<int>(kind));
        }
    }
    if (xml.hasError() || part.failed()) return xmlError(partName, xml);
    return true;
}

bool XlsxReader::readSheet(int index, SheetTable& table) {
    if (!zip_) return setError(QStringLiteral("Excel文件尚未打开。"));
    if (index < 0 || index >= sheets_.size()) return setError(QStringLiteral("Excel文件中没有第%1个工作表。").arg(index + 1));
    const SheetEntry& sheet = sheets_.at(index);
    if (sheet.part.isEmpty()) return setError(QStringLiteral("%1：找不到工作表“%2”。").arg(kBroken, sheet.name));

    Part part(*zip_, sheet.part);
    QString error;
    if (!part.open(error)) return setError(error);
    QXmlStreamReader xml(part.device());
    SheetTable result;
    result.name = sheet.name;
    // The cells go into a local table and are moved into the caller's table only after the XML and
    // the unpacking have both checked out, so a failed read leaves the caller's table untouched.
    if (!readCells(xml, result)) return false;
    if (xml.hasError() || part.failed()) return xmlError(sheet.part, xml);
    table = std::move(result);
    return true;
}

bool XlsxReader::readCells(QXmlStreamReader& xml, SheetTable& table) {
    int row = -1;
    int column = -1;
    qint64 cells = 0;  // cells the table holds, padding included
    beginRows();
    while (!xml.atEnd()) {
        xml.readNext();
        if (isElement(xml, QLatin1String("row"))) {
            const QString r = attribute(xml, QLatin1String("r"));
            bool ok = true;
            // A row without "r" follows the previous one. Starting from row -1, the first such row
            // is numbered 1.
            const int number = r.isEmpty() ? row + 2 : r.toInt(&ok);
            if (!ok || number < 1 || number > kMaxRows) return setError(QStringLiteral("%1：行号“%2”无效。").arg(kBroken, r));
            row = number - 1;
            column = -1;
        } else if (isElement(xml, QLatin1String("c"))) {
            const QString ref = attribute(xml, QLatin1String("r"));
            // A cell without "r" goes right after the previous cell in the current row. Before any
            // <row>, it goes to row 0.
            int cellRow = qMax(row, 0);
            int cellColumn = column + 1;
            if (!ref.isEmpty() && !parseCellReference(ref, cellRow, cellColumn)) {
                return setError(QStringLiteral("%1：单元格位置“%2”无效。").arg(kBroken, ref));
            }
            if (cellColumn >= kMaxColumns) return setError(QStringLiteral("%1：列数超出范围。").arg(kBroken));
            const QString type = attribute(xml, QLatin1String("t"));
            const QString styleText = attribute(xml, QLatin1String("s"));
            const int style = styleText.isEmpty() ? 0 : styleText.toInt();
            QString value;
            QString inlineText;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c")) break;
                if (isElement(xml, QLatin1String("v"))) {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (isElement(xml, QLatin1String("is"))) {
                    inlineText = readStringItem(xml);
                } else if (xml.isStartElement()) {
                    // Formula text is skipped, so only the cached <v> value is kept.
                    xml.skipCurrentElement();  // formulas and extensions
                }
            }
            // The parse error is reported by readSheet, which checks xml.hasError() after
            // readCells returns.
            if (xml.hasError()) break;
            bool ok = true;
            const QString text = cellText(type, style, value, inlineText, ok);
            if (!ok) return false;
            // Empty values are not stored, but they still move the position used by the next cell
            // that has no reference.
            if (!text.isEmpty()) {
                if (!noteRow(cellRow)) return false;
                const qint64 held = cellRow < table.rows.size() ? table.rows.at(cellRow).size() : 0;
                // Counts only the columns this cell adds to its row, padding included. If the row
                // holds 3 cells, a cell at column 9 adds 10-3=7.
                cells += qMax<qint64>(0, cellColumn + 1 - held);
                if (cells > cellLimit_) {
                    return setError(QStringLiteral("该工作表太大（超过%1个单元格），无法读取。").arg(cellLimit_));
                }
                table.setCell(cellRow, cellColumn, text);
            }
            // A reference can jump to another row, and later cells without references continue
            // from there.
            row = cellRow;
            column = cellColumn;
        }
    }
    return true;
}

QString XlsxReader::cellText(const QString& type, int style, const QString& value, const QString& inlineText, bool& ok) {
    if (type == QLatin1String("s")) {
        bool isNumber = false;
        const int index = value.trimmed().toInt(&isNumber);
        // The index is checked against the loaded strings, so a workbook with no shared-strings
        // part rejects every "s" cell.
        if (!isNumber || index < 0 || index >= sharedStrings_.size()) {
            ok = setError(QStringLiteral("%1：共享字符串编号“%2”无效。").arg(kBroken, value));
            return {};
        }
        return sharedStrings_.at(index);
    }
    if (type == QLatin1String("inlineStr")) return inlineText;
    if (type == QLatin1String("str") || type == QLatin1String("e")) return decodeEscapes(value);
    if (type == QLatin1String("b")) {
        if (value.trimmed().isEmpty()) return {};
        // Any boolean value other than "0" reads as TRUE.
        return value.trimmed() == QLatin1String("0") ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    }
    if (type == QLatin1String("d")) {
        // ISO 8601 date or date and time.
        const QString trimmed = value.trimmed();
        const QDateTime when = QDateTime::fromString(trimmed, Qt::ISODate);
        if (!when.isValid()) return trimmed;
        // Input of ten characters or fewer is a bare date and keeps only the date. Longer input
        // also keeps the time, printed to the second.
        if (trimmed.size() <= 10) return when.date().toString(QStringLiteral("yyyy-MM-dd"));
        return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // A number; shown as a date when its cell format is one.
    if (value.isEmpty()) return {};
    bool isNumber = false;
    const double number = value.trimmed().toDouble(&isNumber);
    // Text that is not a number is returned as it is.
    if (!isNumber) return value;
    // A style index outside the cell formats, including any style when there is no styles part,
    // falls back to a plain number.
    const auto kind = style >= 0 && style < styleKinds_.size() ? static_cast<NumberFormatKind>(styleKinds_.at(style))
                                                              : NumberFormatKind::Number;
    switch (kind) {
    case NumberFormatKind::Date:
        return DateSerialText(number, DateTextKind::Date, date1904_);
    case NumberFormatKind::DateTime:
        return DateSerialText(number, DateTextKind::DateTime, date1904_);
    case NumberFormatKind::Time:
        return DateSerialText(number, DateTextKind::Time, date1904_);
    case NumberFormatKind::Number:
        break;
    }
    return NumberText(number);
}
