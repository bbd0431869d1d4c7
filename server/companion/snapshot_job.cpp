#include "snapshot_job.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "core/backup_stream.h"

SnapshotJob::SnapshotJob(const CompanionConfig& config, const QString& databasePath,
                         const QString& streamPath, QObject* parent)
    : QObject(parent), config_(config), databasePath_(databasePath), streamPath_(streamPath) {}

SnapshotJob::~SnapshotJob() {
    // Children still running are ended with the job; a running compression finishes on its own thread,
    // which keeps the work folder alive until then.
    for (QProcess* p : {backup_, restore_}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

void SnapshotJob::start() {
    work_ = std::make_shared<QTemporaryDir>(
        QDir(config_.workDir).filePath(QStringLiteral("ximo-companion-XXXXXX")));
    if (!work_->isValid())
        return finish(false, QStringLiteral("无法建立临时目录：%1").arg(work_->errorString()));
    const QDir work(work_->path());
    work.mkdir(QStringLiteral("lock"));
    work.mkdir(QStringLiteral("tmp"));

    backup_ = new QProcess(this);
    restore_ = new QProcess(this);
    // The backup reaches the server with the service's own account; its password never appears on a
    // command line, gbak reads it from the password file.
    backup_->setProgram(config_.gbakProgram);
    backup_->setArguments({QStringLiteral("-b"), QStringLiteral("-se"),
                           config_.firebirdServer + QStringLiteral(":service_mgr"), databasePath_,
                           QStringLiteral("stdout"), QStringLiteral("-user"), config_.firebirdUser,
                           QStringLiteral("-fetch_password"), config_.firebirdPasswordFile});
    // The restore is embedded, into a new file only it opens, with lock and temporary folders of its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), work.filePath(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), work.filePath(QStringLiteral("tmp")));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    restore_->setProcessEnvironment(env);
    restore_->setProgram(config_.gbakProgram);
    restore_->setArguments({QStringLiteral("-c"), QStringLiteral("stdin"),
                            work.filePath(QStringLiteral("image.fdb")), QStringLiteral("-user"),
                            QStringLiteral("SYSDBA")});
    restore_->setStandardOutputFile(QProcess::nullDevice());
    backup_->setStandardOutputProcess(restore_);

    connect(backup_, &QProcess::readyReadStandardError, this,
            [this] { backupErrors_ += backup_->readAllStandardError().left(65536); });
    connect(restore_, &QProcess::readyReadStandardError, this,
            [this] { restoreErrors_ += restore_->readAllStandardError().left(65536); });
    for (QProcess* p : {backup_, restore_}) {
        connect(p, &QProcess::finished, this, &SnapshotJob::onProcessFinished);
        connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                finish(false, QStringLiteral("无法启动 %1：%2").arg(config_.gbakProgram, p->errorString()));
        });
    }

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this] {
        finish(false, QStringLiteral("备份超过 %1 秒仍未完成，已停止。").arg(config_.backupTimeoutMs / 1000));
    });
    timeout_->start(config_.backupTimeoutMs);

    restore_->start();
    backup_->start();
}

void SnapshotJob::onProcessFinished() {
    if (done_ || backup_->state() != QProcess::NotRunning || restore_->state() != QProcess::NotRunning)
        return;
    timeout_->stop();
    backupErrors_ += backup_->readAllStandardError();
    restoreErrors_ += restore_->readAllStandardError();
    const auto failed = [](QProcess* p) {
        return p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0;
    };
    if (failed(backup_))
        return finish(false, QStringLiteral("数据库备份失败：%1").arg(errorDetail(backupErrors_)));
    if (failed(restore_))
        return finish(false, QStringLiteral("备份数据还原校验失败：%1").arg(errorDetail(restoreErrors_)));
    compress();
}

// Compression of a large database takes a while: it runs on a thread of its own, which holds the work
// folder until it is done even when the job is gone by then.
void SnapshotJob::compress() {
    auto work = work_;
    auto ok = std::make_shared<bool>(false);
    const QString image = QDir(work->path()).filePath(QStringLiteral("image.fdb"));
    const QString stream = streamPath_;
    QThread* thread = QThread::create([work, ok, image, stream] { *ok = CompressFile(image, stream); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this,
            [this, ok] { finish(*ok, *ok ? QString() : QStringLiteral("压缩备份数据失败。")); });
    thread->start();
}

void SnapshotJob::finish(bool ok, const QString& error) {
    if (done_) return;
    done_ = true;
    if (timeout_) timeout_->stop();
    for (QProcess* p : {backup_, restore_})
        if (p && p->state() != QProcess::NotRunning) p->kill();
    emit finished(ok, error);
}

// gbak's own lines for the failure, on one line for the reply.
QString SnapshotJob::errorDetail(const QByteArray& output) {
    QStringList lines;
    for (const QByteArray& raw : output.split('\n')) {
        QString line = QString::fromLocal8Bit(raw).trimmed();
        if (line.startsWith(QLatin1String("gbak:"))) line = line.mid(5).trimmed();
        if (line.startsWith(QLatin1String("ERROR:"))) line = line.mid(6).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("Exiting before completion"))) lines << line;
    }
    QString text = lines.join(QStringLiteral("；"));
    if (text.isEmpty()) text = QStringLiteral("gbak 没有给出原因");
    return text.left(400);
}
