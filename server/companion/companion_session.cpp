/*
 * Serves one workstation connection as a small state machine. serve() pulls complete lines while
 * the state is Request or Transfer and hands them to handleRequest() or handleTransfer(). A bak or
 * DBK request switches to Busy and runs a SnapshotJob; onJobFinished() answers, and for DBK opens
 * the compressed stream and enters Transfer, where each decimal offset line is answered with at
 * most one chunk of raw bytes. One single-shot timer carries whichever deadline arm() set last.
 * close() lets pending output drain before disconnecting, while drop() aborts at once.
 */
#include "companion_session.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "data/companion_protocol.h"
#include "snapshot_job.h"

namespace proto = companion_protocol;

namespace {

// Backup files being written by this process: two backups of one account set within one second must
// not pick the same file name.
QSet<QString>& reservedTargets() {
    // Shared by every session in the process; a session adds its target in startJob() and removes
    // it in onJobFinished() or in its destructor.
    static QSet<QString> targets;
    return targets;
}

// A name as it may appear in a log line or a reply.
QString printable(const QString& text) {
    // Control characters become '?', so a name cannot split a log line or a reply.
    QString t = text.left(proto::kMaxNameBytes);
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('?');
    return t;
}

// Accepts only 1 to 18 ASCII digits, which stays below 2^63, so toLongLong() cannot overflow;
// "65536" passes, while "-1", "+5" and an empty line do not.
bool isDecimal(const QByteArray& text) {
    return !text.isEmpty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CompanionSession::CompanionSession(QTcpSocket* socket, const CompanionConfig& config, QObject* parent)
    : QObject(parent), socket_(socket), config_(config), locator_(config.dataDir), timer_(new QTimer(this)) {
    // From here the session owns the socket, so deleting the session also deletes the socket.
    socket_->setParent(this);
    // Unread input stays in the kernel, which slows the client down, rather than in this process.
    socket_->setReadBufferSize(kReadBufferSize);
    peer_ = QStringLiteral("%1:%2").arg(socket_->peerAddress().toString()).arg(socket_->peerPort());
    connect(socket_, &QTcpSocket::readyRead, this, &CompanionSession::serve);
    // bytesWritten re-enters serve(), so the next buffered line is taken up once the previous
    // answer has drained.
    connect(socket_, &QTcpSocket::bytesWritten, this, &CompanionSession::serve);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    timer_->setSingleShot(true);
    // The single timer stands for whichever deadline was armed last, and its cause is read only
    // when it fires; idleTimeoutMs 30000 is reported as 30 seconds.
    connect(timer_, &QTimer::timeout, this, [this] {
        switch (deadline_) {
            case Deadline::Idle:
                drop(QStringLiteral("%1 秒内没有请求，断开连接").arg(config_.idleTimeoutMs / 1000.0));
                break;
            case Deadline::Request:
                drop(QStringLiteral("请求在 %1 秒内没有收全，断开连接")
                         .arg(config_.requestTimeoutMs / 1000.0));
                break;
            case Deadline::Output:
                drop(QStringLiteral("%1 秒内没有取走应答，断开连接").arg(config_.idleTimeoutMs / 1000.0));
                break;
            case Deadline::None:
                break;
        }
    });
    // The client must send its first byte within the idle time.
    arm(Deadline::Idle);
    log(QStringLiteral("已连接"));
}

CompanionSession::~CompanionSession() {
    // A backup still running never reaches onJobFinished(), so its reserved file name is released
    // here.
    if (job_ && jobKind_ == Job::Backup) reservedTargets().remove(jobTarget_);
    // Stopped before the transfer folder it may be writing into goes.
    delete job_;
}

// Reads and answers the request lines that are complete, one at a time: the next line waits until the
// answer to the previous one has been written out, and nothing is read while a backup runs.
void CompanionSession::serve() {
    // After close() the input is discarded so the read buffer never fills, and nothing more is
    // answered.
    if (state_ == State::Closing) {
        socket_->skip(socket_->bytesAvailable());
        return;
    }
    while (state_ == State::Request || state_ == State::Transfer) {
        // No further line is read while any of the previous answer is unsent; bytesWritten brings
        // control back here.
        if (socket_->bytesToWrite() > 0) return arm(Deadline::Output);
        if (!socket_->canReadLine()) {
            // A buffer holding more than a line's worth without a newline can never become a valid
            // line, so it is refused at once rather than at the deadline.
            if (socket_->bytesAvailable() > proto::kMaxLineLength) return tooLong();
            // Partial bytes start the request deadline and an empty buffer the idle deadline;
            // arm() leaves a deadline of the same kind running.
            return arm(socket_->bytesAvailable() > 0 ? Deadline::Request : Deadline::Idle);
        }
        QByteArray line = socket_->readLine(proto::kMaxLineLength + 2);
        if (!line.endsWith('\n')) return tooLong();
        line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        // Forgets the deadline without stopping the timer, so the next arm() restarts it even for
        // the same kind, and a timeout that still fires finds None and does nothing.
        deadline_ = Deadline::None;  // the next line has a deadline of its own
        if (state_ == State::Request)
            handleRequest(line);
        else
            handleTransfer(line);
    }
}

void CompanionSession::tooLong() {
    // In Transfer a text reply would be read as chunk data, so there the connection just ends.
    if (state_ == State::Request) reply(QStringLiteral("请求过长。"));
    close();
}

void CompanionSession::handleRequest(const QByteArray& raw) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString line = decoder.decode(raw);
    if (decoder.hasError()) {
        log(QStringLiteral("请求不是有效的 UTF-8 文本"));
        return reply(QStringLiteral("请求不是有效的文本。"));
    }
    if (line == QLatin1String(proto::kDir)) {
        log(QStringLiteral("dir"));
        // Always answered with a trailing slash: "/srv/data" becomes "/srv/data/".
        return reply(config_.dataDir.endsWith(QLatin1Char('/')) ? config_.dataDir
                                                                : config_.dataDir + QLatin1Char('/'));
    }
    if (line == QLatin1String(proto::kEnd)) return close();
    // The account-set name is everything after the first three characters of the line.
    if (line.startsWith(QLatin1String(proto::kBackup))) return startJob(Job::Backup, line.mid(3));
    if (line.startsWith(QLatin1String(proto::kDownload))) return startJob(Job::Download, line.mid(3));
    log(QStringLiteral("无法识别的请求：%1").arg(printable(line.left(40))));
    reply(QStringLiteral("无法识别的请求。"));
}

void CompanionSession::startJob(Job kind, const QString& name) {
    const QString word = QLatin1String(kind == Job::Backup ? proto::kBackup : proto::kDownload);
    QString databasePath;
    // Resolves the name to a database path; any outcome other than Found produces its own refusal
    // text.
    const AccountSetLocator::Outcome found = locator_.locate(name, databasePath);
    if (found != AccountSetLocator::Outcome::Found) {
        const QString refusal = AccountSetLocator::refusal(found, printable(name));
        log(QStringLiteral("%1 %2：%3").arg(word, printable(name), refusal));
        return reply(refusal);
    }
    // Checked only after locating, so an unknown name gets the locator's refusal rather than this
    // one.
    if (!config_.backupConfigured()) {
        log(QStringLiteral("%1 %2：未配置 Firebird 备份账号，拒绝").arg(word, name));
        return reply(QStringLiteral("服务器未配置数据库备份账号，不能备份账套。"));
    }

    jobKind_ = kind;
    jobName_ = name;
    if (kind == Job::Backup) {
        // Reserved before the job starts, so a second bak of the same set in the same second picks
        // another name.
        jobTarget_ = backupTarget(name);
        reservedTargets().insert(jobTarget_);
    } else {
        // DBK output goes into a temporary folder under workDir, which is removed with
        // transferDir_ in close() or when the session is destroyed.
        transferDir_ = std::make_unique<QTemporaryDir>(
            QDir(config_.workDir).filePath(QStringLiteral("transfer-XXXXXX")));
        if (!transferDir_->isValid()) {
            transferDir_.reset();
            log(QStringLiteral("无法建立临时目录"));
            return reply(QStringLiteral("账套 %1 备份失败：服务器无法建立临时目录。").arg(name));
        }
        jobTarget_ = transferDir_->filePath(QStringLiteral("stream.fbz"));
    }
    log(QStringLiteral("%1 %2：开始备份").arg(word, name));
    // Busy stops serve() from reading further lines until onJobFinished().
    state_ = State::Busy;
    // No session deadline runs while the job works; backupTimeoutMs inside the job bounds it.
    arm(Deadline::None);
    job_ = new SnapshotJob(config_, databasePath, jobTarget_, this);
    connect(job_, &SnapshotJob::finished, this, &CompanionSession::onJobFinished);
    job_->start();
}

void CompanionSession::onJobFinished(bool ok, const QString& error) {
    // deleteLater because this runs inside the job's own finished signal.
    job_->deleteLater();
    job_ = nullptr;
    // Back to Request before replying, so the queued serve() call can read again.
    state_ = State::Request;
    if (jobKind_ == Job::Backup) {
        reservedTargets().remove(jobTarget_);
        log(ok ? QStringLiteral("bak %1：已备份到 %2").arg(jobName_, jobTarget_)
               : QStringLiteral("bak %1：%2").arg(jobName_, error));
        reply(ok ? QStringLiteral("账套 %1 备份成功，备份文件：%2").arg(jobName_, jobTarget_)
                 : QStringLiteral("账套 %1 备份失败：%2").arg(jobName_, error));
    } else {
        stream_.setFileName(jobTarget_);
        // Failing to open the stream counts as a failure; the job's error is then empty, so the
        // reply uses stream_.errorString().
        if (ok && !stream_.open(QIODevice::ReadOnly)) ok = false;
        if (!ok) {
            log(QStringLiteral("DBK %1：%2").arg(jobName_, error));
            transferDir_.reset();
            reply(QStringLiteral("账套 %1 备份失败：%2")
                      .arg(jobName_, error.isEmpty() ? stream_.errorString() : error));
        } else {
            streamSize_ = stream_.size();
            log(QStringLiteral("DBK %1：开始传送 %2 字节").arg(jobName_).arg(streamSize_));
            // The byte count is the last text line; after it the client asks for chunks by offset.
            state_ = State::Transfer;
            reply(QString::number(streamSize_));
        }
    }
    // Lines that arrived while the job ran are handled once the answer is out.
    QMetaObject::invokeMethod(this, &CompanionSession::serve, Qt::QueuedConnection);
}

void CompanionSession::handleTransfer(const QByteArray& raw) {
    if (raw == proto::kEnd) {
        log(QStringLiteral("DBK %1：结束").arg(jobName_));
        return close();
    }
    // Inside the transfer a text reply would be taken for data: a bad count ends the connection.
    const qint64 offset = isDecimal(raw) ? raw.toLongLong() : -1;
    // An offset equal to streamSize_ is accepted.
    if (offset < 0 || offset > streamSize_) {
        log(QStringLiteral("DBK %1：传送请求不正确，断开连接").arg(jobName_));
        return close();
    }
    // With 1000 bytes left past the offset and a larger chunk size, exactly 1000 bytes are sent.
    const qint64 n = std::min(proto::kChunkSize, streamSize_ - offset);
    // An offset at the very end sends nothing and waits for the next line.
    if (n == 0) return;
    QByteArray chunk;
    if (stream_.seek(offset)) chunk = stream_.read(n);
    // A short read ends the connection, because a partial chunk would be taken as a complete one.
    if (chunk.size() != n) {
        log(QStringLiteral("DBK %1：读取备份数据失败：%2").arg(jobName_, stream_.errorString()));
        return close();
    }
    send(chunk);
}

void CompanionSession::send(const QByteArray& bytes) {
    socket_->write(bytes);
    // Checked after queueing, so a client whose unsent output exceeds kMaxPendingOutput is
    // dropped.
    if (socket_->bytesToWrite() > kMaxPendingOutput) drop(QStringLiteral("待发送的数据超过上限，断开连接"));
}

void CompanionSession::reply(const QString& line) {
    QString text = line;
    // A CR or LF inside the text would split the answer into two lines for the client.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    send(text.toUtf8() + proto::kLineEnd);
}

// Sends what is pending, then ends the connection; the output deadline bounds a client that no longer
// reads.
void CompanionSession::close() {
    // Makes repeated calls harmless.
    if (state_ == State::Closing) return;
    state_ = State::Closing;
    stream_.close();
    transferDir_.reset();
    // Bounds how long disconnectFromHost() may wait for a client that no longer reads.
    arm(Deadline::Output);
    socket_->disconnectFromHost();
    // If the socket closed at once it is deleted here; otherwise its disconnected signal deletes
    // it.
    if (socket_->state() == QAbstractSocket::UnconnectedState) deleteLater();
}

void CompanionSession::drop(const QString& why) {
    log(why);
    state_ = State::Closing;
    // Stops the timer, so it cannot fire again before the deferred deletion.
    arm(Deadline::None);
    socket_->abort();
    deleteLater();
}

// Starts the timer for a deadline, unless that deadline is already running: bytes that trickle in
// never extend it.
void CompanionSession::arm(Deadline deadline) {
    // Repeated calls for the running kind return here: Request armed at the first byte stays
    // counted from that byte however often more bytes arrive.
    if (deadline == deadline_) return;
    deadline_ = deadline;
    switch (deadline) {
        case Deadline::None:
            timer_->stop();
            break;
        case Deadline::Request:
            timer_->start(config_.requestTimeoutMs);
            break;
        case Deadline::Idle:
        case Deadline::Output:
            timer_->start(config_.idleTimeoutMs);
            break;
    }
}

void CompanionSession::log(const QString& text) const { qInfo().noquote() << peer_ << text; }

// <backup folder>/<name>_<yyyyMMdd_HHmmss>.fbz, numbered when that file exists or is being written.
QString CompanionSession::backupTarget(const QString& name) const {
    const QDir dir(config_.backupDir);
    const QString stem =
        name + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".fbz"));
    // Numbering starts at 2: a second backup within the same second gets <stem>_2.fbz, a third
    // <stem>_3.fbz.
    for (int n = 2; QFileInfo::exists(path) || reservedTargets().contains(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.fbz").arg(stem).arg(n));
    return path;
}
