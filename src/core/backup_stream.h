#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

// The backup stream format of the ".fbz" files:
//   offset 0, 4 bytes: length of the uncompressed data, signed 32-bit little-endian
//   offset 4, rest:    the data as one zlib stream (RFC 1950), compression level 9
// The length field limits a backup to data below 2 GiB.
//
// None of these functions throws; each answers false on any failure. Reading is strict: a
// negative or impossible length, a truncated or corrupt stream, bytes after the end of the
// zlib stream, or a stream that inflates to more or fewer bytes than announced all fail.
// Memory grows with the inflated data, never by trusting the announced length alone.

// Replaces the content with its backup form. False (content unchanged) for an empty stream,
// data of 2 GiB or more, or a compression error.
bool CompressStream(QByteArray& stream);

// Replaces the backup form with the data it holds. False (content unchanged) for an empty
// stream or anything but a well-formed backup stream.
bool DecompressStream(QByteArray& stream);

// The same formats from file to file, a piece at a time, so that a large database never has to
// sit in memory. The source is only read. The destination is written through a temporary file
// beside it and replaces an existing file only when everything succeeded; on failure it is
// left as it was. An empty source file fails as an empty stream does. Setting *cancel (checked
// between pieces) stops the compression, which then fails.
bool CompressFile(const QString& sourcePath, const QString& destinationPath,
                  const std::atomic<bool>* cancel = nullptr);
bool DecompressFile(const QString& sourcePath, const QString& destinationPath);
