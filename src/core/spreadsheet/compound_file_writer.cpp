/*
 * Lays out a version 3 compound document holding one stream: a 512-byte header, then the stream's
 * sectors, one directory sector, the allocation table sectors and any DIFAT sectors, written to
 * the device in that order. The helpers fill little-endian fields at fixed offsets of zeroed
 * buffers. WriteCompoundFile first sizes the table by growing it until it covers itself, then
 * numbers every sector, builds the header and directory from those numbers and writes them out.
 * Sector numbers count from the first sector after the header, so the stream always starts at
 * sector 0.
 */
#include "core/spreadsheet/compound_file_writer.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

constexpr int kSectorSize = 512;
constexpr int kEntriesPerSector = kSectorSize / 4;    // allocation table entries per sector
constexpr int kHeaderDifatEntries = 109;              // table sectors the header lists itself
constexpr int kDifatEntriesPerSector = kEntriesPerSector - 1;  // the last one chains on
constexpr int kMiniStreamCutoff = 4096;
constexpr int kDirectoryEntrySize = 128;

// Special allocation table values: a free sector, the end of a chain, and sectors that hold the
// table or the DIFAT themselves. kNoStream marks an absent directory link.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;

void put16(QByteArray& data, int at, quint16 value) { qToLittleEndian(value, data.data() + at); }
void put32(QByteArray& data, int at, quint32 value) { qToLittleEndian(value, data.data() + at); }

// Builds one table-sized sector from the entries starting at index first. Indices past the
// vector's end are written as free, which pads the last table sector and fills the unused DIFAT
// slots.
QByteArray sectorOf(const std::vector<quint32>& entries, size_t first) {
    QByteArray sector(kSectorSize, '\0');
    for (int i = 0; i < kEntriesPerSector; ++i) {
        const size_t index = first + i;
        put32(sector, i * 4, index < entries.size() ? entries[index] : kFreeSector);
    }
    return sector;
}

// Fills one 128-byte directory slot: the name as up to 31 UTF-16 units, then its byte length
// including the terminating zero ("Workbook", 8 units, gives 18). It also writes the type, no left
// or right sibling, the given child, the starting sector and the size.
void putDirectoryEntry(QByteArray& sector, int slot, const QString& name, quint8 type, quint32 child,
                       quint32 start, quint32 size) {
    const int at = slot * kDirectoryEntrySize;
    const int chars = qMin<int>(name.size(), 31);
    for (int i = 0; i < chars; ++i) put16(sector, at + i * 2, name.at(i).unicode());
    put16(sector, at + 0x40, static_cast<quint16>((chars + 1) * 2));
    sector[at + 0x42] = static_cast<char>(type);
    sector[at + 0x43] = 1;  // black node of the (one-node) red-black tree
    put32(sector, at + 0x44, kNoStream);
    put32(sector, at + 0x48, kNoStream);
    put32(sector, at + 0x4C, child);
    put32(sector, at + 0x74, start);
    put32(sector, at + 0x78, size);
}

// A directory sector has four slots. Unused ones keep their sibling and child links as kNoStream
// rather than zero, so that no link points at slot 0.
QByteArray emptyDirectorySector() {
    QByteArray sector(kSectorSize, '\0');
    for (int slot = 0; slot < kSectorSize / kDirectoryEntrySize; ++slot) {
        const int at = slot * kDirectoryEntrySize;
        put32(sector, at + 0x44, kNoStream);
        put32(sector, at + 0x48, kNoStream);
        put32(sector, at + 0x4C, kNoStream);
    }
    return sector;
}

// A short write counts as a failure too; the device's error text goes into error when one is asked
// for.
bool writeAll(QIODevice& out, const QByteArray& data, QString* error) {
    if (out.write(data) == data.size()) return true;
    if (error) *error = QStringLiteral("写入文件失败：%1").arg(out.errorString());
    return false;
}

}  // namespace

bool WriteCompoundFile(QIODevice& out, const QString& streamName, const QByteArray& stream, QString* error) {
    // Version 3 files keep stream sizes in 32 bits; stay well inside what readers accept.
    if (stream.size() > 0x7FFF0000) {
        if (error) *error = QStringLiteral("数据太多，超出了Excel 97-2003文件的大小限制。");
        return false;
    }
    QByteArray body = stream;
    // Pads the stream to 4096 bytes so it is never below the mini stream cutoff: a 100-byte stream
    // becomes 4096 bytes, which is 8 sectors.
    if (body.size() < kMiniStreamCutoff) body.append(QByteArray(kMiniStreamCutoff - body.size(), '\0'));
    // Rounds up to whole sectors: 5000 bytes give 10 sectors, and the next line pads the body to
    // 5120 bytes.
    const quint32 streamSectors = static_cast<quint32>((body.size() + kSectorSize - 1) / kSectorSize);
    body.append(QByteArray(static_cast<int>(streamSectors) * kSectorSize - body.size(), '\0'));

    // The table must also map its own sectors and the DIFAT sectors: grow until it covers all.
    const quint32 directorySectors = 1;
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    // Repeats because adding table or DIFAT sectors can raise the number of sectors they must map.
    // The sizes only grow, so the loop settles. With 200 stream sectors the total is 202, which
    // needs 2 table sectors; with 2 the total is 203, still 2, and the loop stops.
    for (;;) {
        const quint32 total = streamSectors + directorySectors + fatSectors + difatSectors;
        const quint32 neededFat = (total + kEntriesPerSector - 1) / kEntriesPerSector;
        // The header lists the first 109 table sectors. Each DIFAT sector lists 127 more, rounded
        // up.
        const quint32 neededDifat =
            neededFat > kHeaderDifatEntries
                ? (neededFat - kHeaderDifatEntries + kDifatEntriesPerSector - 1) / kDifatEntriesPerSector
                : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors) break;
        fatSectors = qMax(fatSectors, neededFat);
        difatSectors = qMax(difatSectors, neededDifat);
    }

    // Layout: stream sectors, the directory, the table sectors, the DIFAT sectors.
    const quint32 directoryStart = streamSectors;
    const quint32 fatStart = directoryStart + directorySectors;
    const quint32 difatStart = fatStart + fatSectors;

    // One entry per sector of the file, rounded up to full table sectors; entries past the last
    // used sector stay free.
    std::vector<quint32> fat(static_cast<size_t>(fatSectors) * kEntriesPerSector, kFreeSector);
    // The stream forms one chain 0, 1, 2, ... ending in kEndOfChain; the single directory sector
    // is a chain of its own.
    for (quint32 s = 0; s < streamSectors; ++s) fat[s] = s + 1 < streamSectors ? s + 1 : kEndOfChain;
    fat[directoryStart] = kEndOfChain;
    for (quint32 s = 0; s < fatSectors; ++s) fat[fatStart + s] = kFatSector;
    for (quint32 s = 0; s < difatSectors; ++s) fat[difatStart + s] = kDifatSector;

    QByteArray header(kSectorSize, '\0');
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    memcpy(header.data(), signature, sizeof signature);
    put16(header, 0x18, 0x003E);  // minor version
    put16(header, 0x1A, 0x0003);  // major version 3
    put16(header, 0x1C, 0xFFFE);  // little-endian byte order mark
    put16(header, 0x1E, 9);       // 2^9 = 512-byte sectors
    put16(header, 0x20, 6);       // 2^6 = 64-byte mini sectors
    put32(header, 0x2C, fatSectors);
    put32(header, 0x30, directoryStart);
    put32(header, 0x38, kMiniStreamCutoff);
    put32(header, 0x3C, kEndOfChain);  // no mini table
    put32(header, 0x40, 0);
    // Gives the first DIFAT sector and the DIFAT count, or end of chain when the header's 109
    // slots are enough.
    put32(header, 0x44, difatSectors > 0 ? difatStart : kEndOfChain);
    put32(header, 0x48, difatSectors);
    // Fills the header's own DIFAT slots with the numbers of the first table sectors and marks the
    // rest free.
    for (int i = 0; i < kHeaderDifatEntries; ++i) {
        put32(header, 0x4C + i * 4, static_cast<quint32>(i) < fatSectors ? fatStart + i : kFreeSector);
    }

    QByteArray directory = emptyDirectorySector();
    // Writes the root storage (type 5) with slot 1 as its only child. It has no mini stream, hence
    // end of chain and size 0. The stream entry (type 2) starts at sector 0.
    putDirectoryEntry(directory, 0, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // The recorded size includes the zero padding of short streams, so readers see 4096 bytes; the
    // rounding up to whole sectors is not counted.
    const quint32 logicalSize = static_cast<quint32>(qMax(stream.size(), kMiniStreamCutoff));
    putDirectoryEntry(directory, 1, streamName, 2, kNoStream, 0, logicalSize);

    // The write order must match the sector numbers chosen above: body, directory, table, DIFAT.
    if (!writeAll(out, header, error) || !writeAll(out, body, error) || !writeAll(out, directory, error)) return false;
    for (quint32 s = 0; s < fatSectors; ++s) {
        if (!writeAll(out, sectorOf(fat, static_cast<size_t>(s) * kEntriesPerSector), error)) return false;
    }
    for (quint32 d = 0; d < difatSectors; ++d) {
        std::vector<quint32> entries(kEntriesPerSector, kFreeSector);
        for (int i = 0; i < kDifatEntriesPerSector; ++i) {
            // DIFAT sector d continues the list at table sector 109 + 127·d; slots past the last
            // table sector stay free.
            const quint32 fatIndex = kHeaderDifatEntries + d * kDifatEntriesPerSector + i;
            if (fatIndex < fatSectors) entries[i] = fatStart + fatIndex;
        }
        // The last slot chains to the next DIFAT sector, or ends the chain.
        entries[kDifatEntriesPerSector] = d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain;
        if (!writeAll(out, sectorOf(entries, 0), error)) return false;
    }
    return true;
}
