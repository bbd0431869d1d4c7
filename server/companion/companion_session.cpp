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
    static QSet<QString> targets;
    return targets;
}

// A name as it may appear in a log line or a reply.
QString printable(const QString& text) {
    QString t = text.left(proto::kMaxNameBytes);
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('?');
    return t;
}

bool isDecimal(const QByteArray& text) {
    return !text.isEmpty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CompanionSession::CompanionSession(QTcpSocket* socket, const CompanionConfig& config, QObject* parent)
    : QObject(parent), socket_(socket), config_(config), locator_(config.dataDir), idle_(new QTimer(this)) {
    socket_->setParent(this);
    peer_ = QStringLiteral("%1:%2").arg(socket_->peerAddress().toString()).arg(socket_->peerPort());
    connect(socket_, &QTcpSocket::readyRead, this, &CompanionSession::readLines);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    idle_->setSingleShot(true);
    connect(idle_, &QTimer::timeout, this, [this] {
        if (state_ != State::Closing)
            log(QStringLiteral("%1 秒内没有请求，断开连接").arg(config_.idleTimeoutMs / 1000.0));
        socket_->abort();
        deleteLater();
    });
    idle_->start(config_.idleTimeoutMs);
    log(QStringLiteral("已连接"));
}

CompanionSession::~CompanionSession() {
    if (job_ && jobKind_ == Job::Backup) reservedTargets().remove(jobTarget_);
}

void CompanionSession::readLines() {
    buffer_ += socket_->readAll();
    if (state_ == State::Closing) return;
    if (state_ == State::Busy) {
        // The client waits for the answer to its request; it has nothing more to say meanwhile.
        if (buffer_.size() > proto::kMaxLineLength) close();
        return;
    }
    idle_->start(config_.idleTimeoutMs);
    while (state_ == State::Request || state_ == State::Transfer) {
        const int end = buffer_.indexOf('\n');
        if (end < 0) {
            if (buffer_.size() > proto::kMaxLineLength) {
                if (state_ == State::Request) reply(QStringLiteral("请求过长。"));
                close();
            }
            return;
        }
        QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        if (state_ == State::Request)
            handleRequest(line);
        else
            handleTransfer(line);
    }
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
        return reply(config_.dataDir.endsWith(QLatin1Char('/')) ? config_.dataDir
                                                                : config_.dataDir + QLatin1Char('/'));
    }
    if (line == QLatin1String(proto::kEnd)) return close();
    if (line.startsWith(QLatin1String(proto::kBackup))) return startJob(Job::Backup, line.mid(3));
    if (line.startsWith(QLatin1String(proto::kDownload))) return startJob(Job::Download, line.mid(3));
    log(QStringLiteral("无法识别的请求：%1").arg(printable(line.left(40))));
    reply(QStringLiteral("无法识别的请求。"));
}

void CompanionSession::startJob(Job kind, const QString& name) {
    const QString word = QLatin1String(kind == Job::Backup ? proto::kBackup : proto::kDownload);
    QString databasePath;
    const AccountSetLocator::Outcome found = locator_.locate(name, databasePath);
    if (found != AccountSetLocator::Outcome::Found) {
        const QString refusal = AccountSetLocator::refusal(found, printable(name));
        log(QStringLiteral("%1 %2：%3").arg(word, printable(name), refusal));
        return reply(refusal);
    }
    if (!config_.backupConfigured()) {
        log(QStringLiteral("%1 %2：未配置 Firebird 备份账号，拒绝").arg(word, name));
        return reply(QStringLiteral("服务器未配置数据库备份账号，不能备份账套。"));
    }

    jobKind_ = kind;
    jobName_ = name;
    if (kind == Job::Backup) {
        jobTarget_ = backupTarget(name);
        reservedTargets().insert(jobTarget_);
    } else {
        transferDir_ = std::make_unique<QTemporaryDir>(
            QDir(config_.workDir).filePath(QStringLiteral("ximo-companion-dbk-XXXXXX")));
        if (!transferDir_->isValid()) {
            transferDir_.reset();
            log(QStringLiteral("无法建立临时目录"));
            return reply(QStringLiteral("账套 %1 备份失败：服务器无法建立临时目录。").arg(name));
        }
        jobTarget_ = transferDir_->filePath(QStringLiteral("stream.fbz"));
    }
    log(QStringLiteral("%1 %2：开始备份").arg(word, name));
    state_ = State::Busy;
    idle_->stop();
    job_ = new SnapshotJob(config_, databasePath, jobTarget_, this);
    connect(job_, &SnapshotJob::finished, this, &CompanionSession::onJobFinished);
    job_->start();
}

void CompanionSession::onJobFinished(bool ok, const QString& error) {
    job_->deleteLater();
    job_ = nullptr;
    state_ = State::Request;
    idle_->start(config_.idleTimeoutMs);
    if (jobKind_ == Job::Backup) {
        reservedTargets().remove(jobTarget_);
        log(ok ? QStringLiteral("bak %1：已备份到 %2").arg(jobName_, jobTarget_)
               : QStringLiteral("bak %1：%2").arg(jobName_, error));
        reply(ok ? QStringLiteral("账套 %1 备份成功，备份文件：%2").arg(jobName_, jobTarget_)
                 : QStringLiteral("账套 %1 备份失败：%2").arg(jobName_, error));
    } else {
        stream_.setFileName(jobTarget_);
        if (ok && !stream_.open(QIODevice::ReadOnly)) ok = false;
        if (!ok) {
            log(QStringLiteral("DBK %1：%2").arg(jobName_, error));
            transferDir_.reset();
            reply(QStringLiteral("账套 %1 备份失败：%2")
                      .arg(jobName_, error.isEmpty() ? stream_.errorString() : error));
        } else {
            streamSize_ = stream_.size();
            log(QStringLiteral("DBK %1：开始传送 %2 字节").arg(jobName_).arg(streamSize_));
            state_ = State::Transfer;
            reply(QString::number(streamSize_));
        }
    }
    // Lines that arrived while the job ran are handled now.
    QMetaObject::invokeMethod(this, &CompanionSession::readLines, Qt::QueuedConnection);
}

void CompanionSession::handleTransfer(const QByteArray& raw) {
    if (raw == proto::kEnd) {
        log(QStringLiteral("DBK %1：结束").arg(jobName_));
        return close();
    }
    // Inside the transfer a text reply would be taken for data: a bad count ends the connection.
    const qint64 offset = isDecimal(raw) ? raw.toLongLong() : -1;
    if (offset < 0 || offset > streamSize_) {
        log(QStringLiteral("DBK %1：传送请求不正确，断开连接").arg(jobName_));
        return close();
    }
    const qint64 n = std::min(proto::kChunkSize, streamSize_ - offset);
    if (n == 0) return;
    QByteArray chunk;
    if (stream_.seek(offset)) chunk = stream_.read(n);
    if (chunk.size() != n) {
        log(QStringLiteral("DBK %1：读取备份数据失败：%2").arg(jobName_, stream_.errorString()));
        return close();
    }
    socket_->write(chunk);
}

void CompanionSession::reply(const QString& line) {
    QString text = line;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    socket_->write(text.toUtf8() + proto::kLineEnd);
}

// Sends what is pending, then ends the connection; the idle time bounds a client that no longer reads.
void CompanionSession::close() {
    if (state_ == State::Closing) return;
    state_ = State::Closing;
    stream_.close();
    transferDir_.reset();
    idle_->start(config_.idleTimeoutMs);
    socket_->disconnectFromHost();
    if (socket_->state() == QAbstractSocket::UnconnectedState) deleteLater();
}

void CompanionSession::log(const QString& text) const { qInfo().noquote() << peer_ << text; }

// <backup folder>/<name>_<yyyyMMdd_HHmmss>.fbz, numbered when that file exists or is being written.
QString CompanionSession::backupTarget(const QString& name) const {
    const QDir dir(config_.backupDir);
    const QString stem =
        name + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".fbz"));
    for (int n = 2; QFileInfo::exists(path) || reservedTargets().contains(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.fbz").arg(stem).arg(n));
    return path;
}
