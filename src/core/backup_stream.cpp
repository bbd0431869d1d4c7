#include "core/backup_stream.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <zlib.h>

namespace {

constexpr qsizetype kHeaderSize = 4;
constexpr qint64 kMaxLength = INT32_MAX;  // the length field is signed 32-bit
constexpr int kCompressionLevel = 9;
constexpr qsizetype kChunk = 256 * 1024;
// Deflate cannot shrink data by more than about 1032:1; a length beyond this many bytes per
// compressed byte cannot be genuine.
constexpr qint64 kMaxInflateRatio = 1100;

QByteArray lengthField(qint64 length)
{
    QByteArray field(kHeaderSize, Qt::Uninitialized);
    qToLittleEndian<qint32>(static_cast<qint32>(length), field.data());
    return field;
}

// The announced length, or -1 when it cannot belong to a stream of compressedSize bytes.
qint64 announcedLength(const char* header, qint64 compressedSize)
{
    const qint64 length = qFromLittleEndian<qint32>(header);
    if (length < 0 || length > kMaxLength || length > compressedSize * kMaxInflateRatio)
        return -1;
    return length;
}

// One deflate stream at level 9 in the zlib format; always ended on destruction.
class Deflater {
public:
    Deflater() { ok_ = deflateInit(&z_, kCompressionLevel) == Z_OK; }
    ~Deflater()
    {
        if (ok_)
            deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool ok() const { return ok_; }

    // Compresses input (finish on the last piece), handing the output to sink(data, size).
    template <typename Sink>
    bool feed(const char* data, qsizetype size, bool finish, Sink&& sink)
    {
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = static_cast<uInt>(size);
        char buffer[64 * 1024];
        int rc = Z_OK;
        do {
            z_.next_out = reinterpret_cast<Bytef*>(buffer);
            z_.avail_out = sizeof buffer;
            rc = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR || !sink(buffer, static_cast<qsizetype>(sizeof buffer - z_.avail_out)))
                return false;
        } while (z_.avail_out == 0 || (finish && rc != Z_STREAM_END));
        return z_.avail_in == 0;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

// One inflate stream that refuses to produce more than the announced length.
class Inflater {
public:
    explicit Inflater(qint64 expected) : expected_(expected) { ok_ = inflateInit(&z_) == Z_OK; }
    ~Inflater()
    {
        if (ok_)
            inflateEnd(&z_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    bool finished() const { return finished_; }
    qint64 produced() const { return produced_; }

    // Inflates one piece of input, handing the output to sink(data, size). False on corrupt
    // data, on output beyond the announced length, on input after the end of the stream, or
    // when the sink fails.
    template <typename Sink>
    bool feed(const char* data, qsizetype size, Sink&& sink)
    {
        if (finished_)
            return size == 0;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = static_cast<uInt>(size);
        char buffer[64 * 1024];
        for (;;) {
            z_.next_out = reinterpret_cast<Bytef*>(buffer);
            z_.avail_out = sizeof buffer;
            const int rc = inflate(&z_, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                return false;
            const qsizetype got = static_cast<qsizetype>(sizeof buffer - z_.avail_out);
            if (produced_ + got > expected_ || !sink(buffer, got))
                return false;
            produced_ += got;
            if (rc == Z_STREAM_END) {
                finished_ = true;
                break;
            }
            // Room left in the buffer means all input of this piece has been used up.
            if (z_.avail_out != 0)
                break;
        }
        return !(finished_ && z_.avail_in > 0);  // trailing bytes after the stream
    }

    bool complete() const { return finished_ && produced_ == expected_; }

private:
    z_stream z_{};
    qint64 expected_;
    qint64 produced_ = 0;
    bool ok_ = false;
    bool finished_ = false;
};

// Writes to a temporary file beside the destination; commit() replaces the destination.
class OutputFile {
public:
    explicit OutputFile(const QString& path) : file_(path) {}
    bool open() { return file_.open(QIODevice::WriteOnly); }
    bool write(const char* data, qsizetype size) { return file_.write(data, size) == size; }
    bool commit() { return file_.commit(); }
    // QSaveFile discards the temporary file when destroyed without commit().

private:
    QSaveFile file_;
};

}  // namespace

bool CompressStream(QByteArray& stream)
{
    if (stream.isEmpty() || stream.size() > kMaxLength)
        return false;
    try {
        QByteArray packed = lengthField(stream.size());
        packed.reserve(kHeaderSize + static_cast<qsizetype>(compressBound(static_cast<uLong>(stream.size()))));
        const auto append = [&packed](const char* data, qsizetype size) {
            packed.append(data, size);
            return true;
        };
        Deflater deflater;
        if (!deflater.ok())
            return false;
        // Fed in pieces: zlib counts input in 32-bit units.
        for (qsizetype at = 0; at < stream.size(); at += kChunk) {
            const qsizetype piece = std::min(kChunk, stream.size() - at);
            if (!deflater.feed(stream.constData() + at, piece, at + piece == stream.size(), append))
                return false;
        }
        stream.swap(packed);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool DecompressStream(QByteArray& stream)
{
    if (stream.size() <= kHeaderSize)
        return false;
    const qint64 length = announcedLength(stream.constData(), stream.size() - kHeaderSize);
    if (length < 0)
        return false;
    try {
        QByteArray data;
        data.reserve(static_cast<qsizetype>(std::min<qint64>(length, 4 * stream.size())));
        const auto append = [&data](const char* bytes, qsizetype size) {
            data.append(bytes, size);
            return true;
        };
        Inflater inflater(length);
        if (!inflater.ok())
            return false;
        for (qsizetype at = kHeaderSize; at < stream.size(); at += kChunk) {
            const qsizetype piece = std::min(kChunk, stream.size() - at);
            if (!inflater.feed(stream.constData() + at, piece, append))
                return false;
        }
        if (!inflater.complete())
            return false;
        stream.swap(data);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CompressFile(const QString& sourcePath, const QString& destinationPath,
                  const std::atomic<bool>* cancel) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = source.size();
    if (size <= 0 || size > kMaxLength)
        return false;
    OutputFile destination(destinationPath);
    const QByteArray header = lengthField(size);
    if (!destination.open() || !destination.write(header.constData(), header.size()))
        return false;
    const auto write = [&destination](const char* data, qsizetype count) { return destination.write(data, count); };

    Deflater deflater;
    if (!deflater.ok())
        return false;
    qint64 read = 0;
    while (read < size) {
        if (cancel && cancel->load()) return false;
        const QByteArray piece = source.read(std::min<qint64>(kChunk, size - read));
        if (piece.isEmpty())
            return false;  // the file shrank or could not be read
        read += piece.size();
        if (!deflater.feed(piece.constData(), piece.size(), read == size, write))
            return false;
    }
    // A file that grew while it was read would not match its length field.
    if (!source.read(1).isEmpty())
        return false;
    return destination.commit();
}

bool DecompressFile(const QString& sourcePath, const QString& destinationPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = source.read(kHeaderSize);
    if (header.size() != kHeaderSize || source.atEnd())
        return false;
    const qint64 length = announcedLength(header.constData(), source.size() - kHeaderSize);
    if (length < 0)
        return false;
    OutputFile destination(destinationPath);
    if (!destination.open())
        return false;
    const auto write = [&destination](const char* data, qsizetype count) { return destination.write(data, count); };

    Inflater inflater(length);
    if (!inflater.ok())
        return false;
    for (;;) {
        const QByteArray piece = source.read(kChunk);
        if (piece.isEmpty())
            break;
        if (!inflater.feed(piece.constData(), piece.size(), write))
            return false;
    }
    return source.error() == QFileDevice::NoError && inflater.complete() && destination.commit();
}
