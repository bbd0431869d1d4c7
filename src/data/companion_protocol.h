#pragma once

#include <QString>
#include <QtGlobal>

// The line protocol between the program and the companion service on the database server host.
// Every request and text reply is one UTF-8 line ending in CR LF:
//   "dir"         -> the service's data folder, ending in a path separator
//   "bak" + name  -> one line of text for the operator (the service backs the account set up on its side)
//   "DBK" + name  -> the size in bytes of the account set's backup stream as a decimal line (or a text
//                    line explaining the refusal), then the transfer loop: the client sends the count
//                    it has received so far as a decimal line and the service answers with the next
//                    chunk from that offset, until the client has the announced size
//   "END"         -> the client is done; the service closes the connection
// Shared by the client (xm_data) and the service (server/companion), which links only xm_core: header only.
namespace companion_protocol {

constexpr quint16 kDefaultPort = 9290;

// Bytes per transfer chunk: the receive buffer size the client reads per round. Both sides must agree.
constexpr qint64 kChunkSize = 32768;

// A request or reply line longer than this is malformed.
constexpr int kMaxLineLength = 4096;

constexpr char kDir[] = "dir";
constexpr char kBackup[] = "bak";
constexpr char kDownload[] = "DBK";
constexpr char kEnd[] = "END";
constexpr char kLineEnd[] = "\r\n";

// Longest account-set name (UTF-8 bytes) either side accepts: <name>.FDB must stay a valid file name.
constexpr int kMaxNameBytes = 200;

// An account-set name that can safely become the file name <name>.FDB directly inside a data folder
// and travel in one request line: not empty, no path separators, no "..", no control characters.
inline bool isPlainAccountSetName(const QString& name) {
    if (name.isEmpty() || name.toUtf8().size() > kMaxNameBytes || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == '/' || u == '\\' || (u >= 0x80 && u < 0xa0)) return false;
    }
    return true;
}

}  // namespace companion_protocol
