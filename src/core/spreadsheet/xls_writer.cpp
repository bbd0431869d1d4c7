#include "core/spreadsheet/xls_writer.h"

#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "core/spreadsheet/compound_file_writer.h"

namespace {

// Record types.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kDate1904 = 0x0022;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kDefColWidth = 0x0055;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kRow = 0x0208;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kWindow2 = 0x023E;

constexpr int kMaxRecordData = 8224;  // BIFF8 limit of a record's data
constexpr int kRowsPerBlock = 32;
constexpr quint16 kCellXf = 15;       // the first cell format, after the 15 style formats
constexpr quint16 kTextXf = 16;       // the cell format of text columns ("@")
constexpr quint16 kTextFormat = 49;   // the built-in number format "@"
constexpr quint16 kRowHeight = 285;   // twips, fits the default font

// Little-endian record data.
class Bytes {
public:
    explicit Bytes(QByteArray& data) : data_(data) {}
    Bytes& u8(quint8 v) { data_.append(static_cast<char>(v)); return *this; }
    Bytes& u16(quint16 v) { char b[2]; qToLittleEndian(v, b); data_.append(b, 2); return *this; }
    Bytes& u32(quint32 v) { char b[4]; qToLittleEndian(v, b); data_.append(b, 4); return *this; }
    Bytes& f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        data_.append(b, 8);
        return *this;
    }
    Bytes& zeros(int n) { data_.append(QByteArray(n, '\0')); return *this; }
    // Characters as one-byte Latin-1 or as UTF-16 units.
    Bytes& chars(QStringView text, bool wide) {
        for (const QChar c : text) {
            if (wide) u16(c.unicode());
            else u8(static_cast<quint8>(c.unicode()));
        }
        return *this;
    }

private:
    QByteArray& data_;
};

void appendRecord(QByteArray& stream, quint16 type, const QByteArray& payload) {
    Bytes(stream).u16(type).u16(static_cast<quint16>(payload.size()));
    stream.append(payload);
}

template <typename Fill>
void record(QByteArray& stream, quint16 type, Fill fill) {
    QByteArray payload;
    Bytes bytes(payload);
    fill(bytes);
    appendRecord(stream, type, payload);
}

bool needsWide(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) return true;
    }
    return false;
}

void bof(QByteArray& stream, quint16 kind) {
    // BIFF8, kind (5 globals, 0x10 worksheet), build and year of the writing program, file
    // history flags, lowest BIFF version that wrote the file.
    record(stream, kBof, [&](Bytes& b) { b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06); });
}

// The shared string table as an SST record followed by CONTINUE records, each at most 8224
// bytes. A string header never splits; when a string's characters go on in the next record,
// that record starts with the string's option byte again. Returns the EXTSST hash buckets:
// stream position of every dsst-th string and its offset within its record.
struct Bucket {
    quint32 streamPosition;
    quint16 recordOffset;
};

std::vector<Bucket> appendSst(QByteArray& stream, const QStringList& strings, quint32 totalRefs, int dsst) {
    std::vector<Bucket> buckets;
    int recordStart = stream.size();
    Bytes(stream).u16(kSst).u16(0).u32(totalRefs).u32(static_cast<quint32>(strings.size()));
    auto used = [&] { return stream.size() - recordStart - 4; };
    auto closeRecord = [&] { qToLittleEndian(static_cast<quint16>(used()), stream.data() + recordStart + 2); };
    auto openContinue = [&] {
        closeRecord();
        recordStart = stream.size();
        Bytes(stream).u16(kContinue).u16(0);
    };

    for (int i = 0; i < strings.size(); ++i) {
        const QString& text = strings.at(i);
        const bool wide = needsWide(text);
        const int charSize = wide ? 2 : 1;
        // The header (length and options) and at least one character must fit.
        if (kMaxRecordData - used() < 3 + (text.isEmpty() ? 0 : charSize)) openContinue();
        if (i % dsst == 0) {
            buckets.push_back({static_cast<quint32>(stream.size()), static_cast<quint16>(stream.size() - recordStart)});
        }
        Bytes(stream).u16(static_cast<quint16>(text.size())).u8(wide ? 0x01 : 0x00);
        int done = 0;
        while (done < text.size()) {
            const int room = (kMaxRecordData - used()) / charSize;
            if (room <= 0) {
                openContinue();
                Bytes(stream).u8(wide ? 0x01 : 0x00);
                continue;
            }
            const int count = qMin(room, static_cast<int>(text.size()) - done);
            Bytes(stream).chars(QStringView(text).mid(done, count), wide);
            done += count;
        }
    }
    closeRecord();
    return buckets;
}

}  // namespace

XlsWriter::XlsWriter() = default;
XlsWriter::~XlsWriter() = default;

bool XlsWriter::openFile(const QString& path) {
    path_ = path;
    sheets_.clear();
    stringIndex_.clear();
    strings_.clear();
    stringRefs_ = 0;
    return true;
}

bool XlsWriter::startSheet(const QString& name) {
    if (!sheets_.empty()) flushBlock(sheets_.back());
    Sheet sheet;
    sheet.name = name;
    sheets_.push_back(std::move(sheet));
    return true;
}

quint32 XlsWriter::stringIndex(const QString& text) {
    ++stringRefs_;
    const auto found = stringIndex_.constFind(text);
    if (found != stringIndex_.constEnd()) return found.value();
    const quint32 index = static_cast<quint32>(strings_.size());
    strings_.append(text);
    stringIndex_.insert(text, index);
    return index;
}

bool XlsWriter::writeCell(int row, int column, const SheetCell& cell) {
    Sheet& sheet = sheets_.back();
    if (sheet.block.empty() || sheet.block.back().row != row) {
        if (static_cast<int>(sheet.block.size()) == kRowsPerBlock) flushBlock(sheet);
        PendingRow pending;
        pending.row = row;
        pending.firstColumn = column;
        sheet.block.push_back(std::move(pending));
    }
    PendingRow& pending = sheet.block.back();
    pending.lastColumn = column;
    if (cell.kind == SheetCell::Kind::Number) {
        record(pending.cells, kNumber, [&](Bytes& b) {
            b.u16(static_cast<quint16>(row)).u16(static_cast<quint16>(column)).u16(kCellXf).f64(cell.number);
        });
    } else {
        const quint32 index = stringIndex(cell.text);
        const quint16 xf = isTextColumn(column) ? kTextXf : kCellXf;
        record(pending.cells, kLabelSst, [&](Bytes& b) {
            b.u16(static_cast<quint16>(row)).u16(static_cast<quint16>(column)).u16(xf).u32(index);
        });
    }
    sheet.rowCount = qMax(sheet.rowCount, row + 1);
    sheet.columnCount = qMax(sheet.columnCount, column + 1);
    return true;
}

void XlsWriter::flushBlock(Sheet& sheet) {
    for (const PendingRow& pending : sheet.block) {
        record(sheet.cellTable, kRow, [&](Bytes& b) {
            // Row, first column, last column + 1, height, two unused words, option flags (bit 8
            // is always set) and the row's default format in the high word.
            b.u16(static_cast<quint16>(pending.row))
                .u16(static_cast<quint16>(pending.firstColumn))
                .u16(static_cast<quint16>(pending.lastColumn + 1))
                .u16(kRowHeight)
                .u16(0)
                .u16(0)
                .u32(0x0100u | (static_cast<quint32>(kCellXf) << 16));
        });
    }
    for (const PendingRow& pending : sheet.block) sheet.cellTable.append(pending.cells);
    sheet.block.clear();
}

QByteArray XlsWriter::globals(QVector<int>& offsetPositions) const {
    QByteArray stream;
    bof(stream, 0x0005);
    record(stream, kCodePage, [](Bytes& b) { b.u16(1200); });  // texts are UTF-16
    // Window position and size in twips, flags (horizontal and vertical scroll bars, tabs),
    // selected tab, first visible tab, selected tab count, tab bar width ratio.
    record(stream, kWindow1, [](Bytes& b) { b.u16(0).u16(0).u16(0x3A5C).u16(0x2328).u16(0x0038).u16(0).u16(0).u16(1).u16(600); });
    record(stream, kDate1904, [](Bytes& b) { b.u16(0); });

    // Fonts 0 to 3 and 5 (number 4 does not exist in this format): 宋体 11 pt, GB2312 set.
    const QString fontName = QStringLiteral("宋体");
    for (int i = 0; i < 5; ++i) {
        record(stream, kFont, [&](Bytes& b) {
            b.u16(220).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0x86).u8(0);
            b.u8(static_cast<quint8>(fontName.size())).u8(0x01).chars(fontName, true);
        });
    }
    // Fifteen style formats, the cell format of every cell (General, font 0) and the cell
    // format of text columns, which differs from its parent style in the number format only.
    for (int i = 0; i <= kTextXf; ++i) {
        const bool style = i < kCellXf;
        const bool text = i == kTextXf;
        record(stream, kXf, [&](Bytes& b) {
            b.u16(0).u16(text ? kTextFormat : 0);
            b.u16(style ? 0xFFF5 : 0x0001);          // locked; style formats have no parent
            b.u8(0x20).u8(0).u8(0);                  // general alignment, bottom
            b.u8(style ? 0xF4 : (text ? 0x04 : 0));  // attribute groups not taken from the parent
            b.u32(0).u32(0).u16(0x20C0);             // no borders, no pattern, default colours
        });
    }
    record(stream, kStyle, [](Bytes& b) { b.u16(0x8000).u8(0).u8(0xFF); });  // built-in "Normal" on format 0

    offsetPositions.clear();
    for (const Sheet& sheet : sheets_) {
        const bool wide = needsWide(sheet.name);
        record(stream, kBoundSheet, [&](Bytes& b) {
            offsetPositions.append(stream.size() + 4);
            b.u32(0).u8(0).u8(0);  // stream offset (patched later), visible, worksheet
            b.u8(static_cast<quint8>(sheet.name.size())).u8(wide ? 0x01 : 0x00).chars(sheet.name, wide);
        });
    }

    const int dsst = qMax(8, static_cast<int>(strings_.size()) / 128 + 1);
    const std::vector<Bucket> buckets = appendSst(stream, strings_, stringRefs_, dsst);
    record(stream, kExtSst, [&](Bytes& b) {
        b.u16(static_cast<quint16>(dsst));
        for (const Bucket& bucket : buckets) b.u32(bucket.streamPosition).u16(bucket.recordOffset).u16(0);
    });
    record(stream, kEof, [](Bytes&) {});
    return stream;
}

QByteArray XlsWriter::worksheet(const Sheet& sheet, bool selected, const QVector<double>& columnWidths) const {
    QByteArray stream;
    bof(stream, 0x0010);
    record(stream, kDefColWidth, [](Bytes& b) { b.u16(8); });
    for (int column = 0; column < columnWidths.size() && column < maxColumns(); ++column) {
        // Width in 1/256 of a character, plus the cell padding spreadsheet programs add.
        const auto width = static_cast<quint16>(qBound(256.0, std::round((columnWidths.at(column) + 0.71) * 256), 65535.0));
        record(stream, kColInfo, [&](Bytes& b) {
            const quint16 xf = isTextColumn(column) ? kTextXf : kCellXf;
            b.u16(static_cast<quint16>(column))
                .u16(static_cast<quint16>(column))
                .u16(width)
                .u16(xf)
                .u16(0)
                .u16(0);
        });
    }
    record(stream, kDimensions, [&](Bytes& b) {
        b.u32(0).u32(static_cast<quint32>(sheet.rowCount)).u16(0).u16(static_cast<quint16>(sheet.columnCount)).u16(0);
    });
    stream.append(sheet.cellTable);
    // Flags: show formulas no, grid lines, headers, zeros, default grid colour, outline symbols,
    // and for the first sheet selected and shown.
    record(stream, kWindow2, [&](Bytes& b) {
        b.u16(selected ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0);
    });
    record(stream, kEof, [](Bytes&) {});
    return stream;
}

bool XlsWriter::closeFile(const QVector<double>& columnWidths) {
    if (!sheets_.empty()) flushBlock(sheets_.back());

    QVector<int> offsetPositions;
    QByteArray workbook = globals(offsetPositions);
    for (size_t i = 0; i < sheets_.size(); ++i) {
        qToLittleEndian(static_cast<quint32>(workbook.size()), workbook.data() + offsetPositions.at(static_cast<int>(i)));
        workbook.append(worksheet(sheets_[i], i == 0, columnWidths));
    }
    sheets_.clear();

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        return setError(QStringLiteral("无法创建文件“%1”：%2").arg(path_, file.errorString()));
    }
    QString error;
    if (!WriteCompoundFile(file, QStringLiteral("Workbook"), workbook, &error)) {
        file.cancelWriting();
        return setError(error);
    }
    if (!file.commit()) {
        return setError(QStringLiteral("无法保存文件“%1”：%2").arg(path_, file.errorString()));
    }
    return true;
}

void XlsWriter::abandon() {
    sheets_.clear();
    stringIndex_.clear();
    strings_.clear();
}
