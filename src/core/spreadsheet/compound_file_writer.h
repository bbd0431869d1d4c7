#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes a compound document (the OLE2 container of Excel 97-2003 files, version 3 with 512-byte
// sectors) that holds one stream under the root storage. The allocation table grows with the
// stream; beyond 109 table sectors (a stream of about 7 MB) the extra table sectors are listed
// in chained DIFAT sectors. A stream shorter than 4096 bytes is padded with zeros to that
// length so that it lives in ordinary sectors (readers expect short streams in a mini stream
// otherwise). False with a reason in error when the device refuses or the stream is too large.
bool WriteCompoundFile(QIODevice& out, const QString& streamName, const QByteArray& stream, QString* error = nullptr);
