#include "data/companion_client.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QStringDecoder>
#include <QTcpSocket>
#include <algorithm>

namespace {

namespace proto = companion_protocol;

// After "END" the service closes the connection; bytes arriving before that close are surplus data.
constexpr int kCloseWaitMs = 3000;

// One connection with bounded, blocking waits. Every failure leaves its text in error().
class CompanionConnection {
public:
    CompanionConnection(const QString& host, quint16 port, CompanionClient::StopRequested stop = {})
        : host_(host.trimmed()), port_(port), stop_(std::move(stop)) {}
    ~CompanionConnection() { socket_.abort(); }

    const QString& error() const { return error_; }
    QTcpSocket& socket() { return socket_; }

    bool open(int timeoutMs) {
        socket_.connectToHost(host_, port_);
        const QDeadlineTimer deadline(timeoutMs);
        while (!socket_.waitForConnected(slice(deadline))) {
            if (stopped()) return false;
            if (socket_.state() == QAbstractSocket::UnconnectedState || deadline.hasExpired()) break;
        }
        if (socket_.state() == QAbstractSocket::ConnectedState) return true;
        const QString reason = socket_.error() == QAbstractSocket::SocketTimeoutError ||
                                       socket_.state() != QAbstractSocket::UnconnectedState
                                   ? QStringLiteral("连接超时")
                                   : socket_.errorString();
        return fail(QStringLiteral("连接服务器 %1:%2 失败：%3").arg(host_).arg(port_).arg(reason));
    }

    bool sendLine(const QByteArray& line, int timeoutMs) {
        if (socket_.state() != QAbstractSocket::ConnectedState) return fail(disconnectedText());
        socket_.write(line + proto::kLineEnd);
        const QDeadlineTimer deadline(timeoutMs);
        while (socket_.bytesToWrite() > 0) {
            if (socket_.waitForBytesWritten(slice(deadline))) continue;
            if (stopped()) return false;
            if (deadline.hasExpired() || socket_.state() != QAbstractSocket::ConnectedState)
                return fail(deadline.hasExpired() ? timeoutText() : disconnectedText());
        }
        return true;
    }

    // Reads one line, without its CR LF, decoded as UTF-8.
    bool readLine(int timeoutMs, QString& line) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!socket_.canReadLine()) {
            if (socket_.bytesAvailable() > proto::kMaxLineLength)
                return fail(QStringLiteral("服务器的应答格式不正确。"));
            if (!waitForData(deadline)) return false;
        }
        QByteArray raw = socket_.readLine(proto::kMaxLineLength + 2);
        while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8);
        line = decoder.decode(raw);
        if (decoder.hasError()) return fail(QStringLiteral("服务器的应答不是有效的文本。"));
        return true;
    }

    // Reads exactly n bytes into out; delivered() counts every byte written to out.
    bool readExactly(qint64 n, int timeoutMs, QIODevice& out) {
        const QDeadlineTimer deadline(timeoutMs);
        while (n > 0) {
            if (socket_.bytesAvailable() == 0 && !waitForData(deadline)) return false;
            const QByteArray part = socket_.read(std::min(n, socket_.bytesAvailable()));
            if (out.write(part) != part.size())
                return fail(QStringLiteral("写入备份数据失败：%1").arg(out.errorString()));
            delivered_ += part.size();
            n -= part.size();
        }
        return true;
    }
    qint64 delivered() const { return delivered_; }
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    // Sends "END" when still connected and waits (briefly) for the service to close; true when no
    // byte beyond what was read arrived before the close.
    bool finish() {
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            socket_.write(QByteArray(proto::kEnd) + proto::kLineEnd);
            while (socket_.bytesToWrite() > 0 && socket_.state() == QAbstractSocket::ConnectedState &&
                   socket_.waitForBytesWritten(kCloseWaitMs)) {
            }
            if (socket_.state() == QAbstractSocket::ConnectedState) socket_.waitForDisconnected(kCloseWaitMs);
        }
        const bool clean = socket_.bytesAvailable() == 0;
        socket_.abort();
        return clean;
    }

    // Keeps the first failure: later ones are consequences of it.
    bool fail(const QString& text) {
        if (error_.isEmpty()) error_ = text;
        return false;
    }
    void replaceError(const QString& text) { error_ = text; }
    bool wasStopped() const { return stopped_; }

private:
    // One wait at a time is at most kStopCheckMs long when the caller may stop the request.
    int slice(const QDeadlineTimer& deadline) const {
        const qint64 left = std::max<qint64>(0, deadline.remainingTime());
        return int(stop_ ? std::min<qint64>(left, CompanionClient::kStopCheckMs) : left);
    }
    // True (with the error set) once the caller asked to stop.
    bool stopped() {
        if (stopped_) return true;
        if (!stop_ || !stop_()) return false;
        stopped_ = true;
        error_ = QStringLiteral("已取消。");
        socket_.abort();
        return true;
    }

    bool waitForData(const QDeadlineTimer& deadline) {
        for (;;) {
            if (stopped()) return false;
            if (socket_.state() != QAbstractSocket::ConnectedState) return fail(disconnectedText());
            if (socket_.waitForReadyRead(slice(deadline))) return true;
            if (socket_.bytesAvailable() > 0) return true;
            if (stopped()) return false;
            if (deadline.hasExpired())
                return fail(socket_.state() == QAbstractSocket::ConnectedState ? timeoutText()
                                                                               : disconnectedText());
        }
    }
    static QString timeoutText() { return QStringLiteral("等待服务器应答超时。"); }
    static QString disconnectedText() { return QStringLiteral("服务器断开了连接。"); }

    QString host_;
    quint16 port_;
    CompanionClient::StopRequested stop_;
    bool stopped_ = false;
    QTcpSocket socket_;
    QString error_;
    qint64 delivered_ = 0;
};

CompanionReply failure(const QString& error, bool cancelled = false) {
    CompanionReply r;
    r.error = error;
    r.cancelled = cancelled;
    return r;
}

// A request line: the request word and the account-set name, which must not be able to end the line
// early or name anything but a file directly inside the service's data folder.
bool requestLine(const char* word, const QString& dbName, QByteArray& line, QString& error) {
    const QString name = dbName.trimmed();
    if (!proto::isPlainAccountSetName(name)) {
        QString shown = name;
        for (QChar& ch : shown)
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = QLatin1Char('?');
        error = QStringLiteral("账套名称无效：%1").arg(shown);
        return false;
    }
    line = QByteArray(word) + name.toUtf8();
    return true;
}

// The size line of "DBK": a positive decimal number; any other line is the service's refusal.
bool parseSize(const QString& line, qint64& size, QString& error) {
    const QString t = line.trimmed();
    const bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digits) {
        error = t.isEmpty() ? QStringLiteral("服务器没有返回备份大小。") : t;
        return false;
    }
    bool ok = false;
    size = t.toLongLong(&ok);
    // A backup stream holds at least its 4-byte length; the length limits it to about 2 GiB of data.
    if (!ok || size <= 4 || size > (qint64(1) << 33)) {
        error = QStringLiteral("服务器返回的备份大小无效：%1").arg(t);
        return false;
    }
    return true;
}

}  // namespace

CompanionReply CompanionClient::requestDir(const QString& host, quint16 port, int timeoutMs) {
    CompanionConnection c(host, port);
    QString line;
    if (!c.open(timeoutMs) || !c.sendLine(proto::kDir, timeoutMs) || !c.readLine(timeoutMs, line))
        return failure(c.error());
    c.socket().disconnectFromHost();
    if (line.trimmed().isEmpty()) return failure(QStringLiteral("服务器没有返回数据目录。"));
    CompanionReply r;
    r.ok = true;
    r.text = line.trimmed();
    return r;
}

CompanionReply CompanionClient::requestBackup(const QString& host, quint16 port, const QString& dbName,
                                              int timeoutMs, const StopRequested& stop) {
    QByteArray request;
    QString error;
    if (!requestLine(proto::kBackup, dbName, request, error)) return failure(error);
    CompanionConnection c(host, port, stop);
    QString line;
    if (!c.open(std::min(timeoutMs, kDefaultTimeoutMs)) || !c.sendLine(request, kDefaultTimeoutMs) ||
        !c.readLine(timeoutMs, line))
        return failure(c.error(), c.wasStopped());
    c.finish();
    CompanionReply r;
    r.ok = true;
    r.text = line;
    return r;
}

CompanionReply CompanionClient::downloadBackup(const QString& host, quint16 port, const QString& dbName,
                                               QIODevice& out, const Progress& progress, int timeoutMs,
                                               int replyTimeoutMs, const StopRequested& stop) {
    QByteArray request;
    QString error;
    if (!requestLine(proto::kDownload, dbName, request, error)) return failure(error);
    CompanionConnection c(host, port, stop);
    QString sizeLine;
    if (!c.open(timeoutMs) || !c.sendLine(request, timeoutMs) || !c.readLine(replyTimeoutMs, sizeLine)) {
        c.finish();
        return failure(c.error(), c.wasStopped());
    }
    qint64 size = 0;
    if (!parseSize(sizeLine, size, error)) {
        c.finish();
        return failure(error);
    }

    qint64 received = 0;
    bool ok = true;
    while (ok && received < size) {
        // Bytes before our next count can only be surplus of the chunk just read.
        if (c.socket().bytesAvailable() > 0) {
            ok = c.fail(QStringLiteral("服务器发送的数据多于请求的数据。"));
            break;
        }
        const qint64 want = std::min(size - received, proto::kChunkSize);
        ok = c.sendLine(QByteArray::number(received), timeoutMs) && c.readExactly(want, timeoutMs, out);
        if (!ok) {
            if (!c.connected())
                c.replaceError(QStringLiteral("数据传输中断：已收到 %1 字节，应为 %2 字节。")
                                   .arg(c.delivered())
                                   .arg(size));
            break;
        }
        received += want;
        if (progress && !progress(received, size)) ok = c.fail(QStringLiteral("已取消下载。"));
    }
    const bool clean = c.finish();
    if (ok && !clean) ok = c.fail(QStringLiteral("服务器发送的数据超过了声明的大小（%1 字节）。").arg(size));
    if (!ok) return failure(c.error(), c.wasStopped());
    CompanionReply r;
    r.ok = true;
    r.size = received;
    return r;
}
