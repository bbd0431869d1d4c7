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
    for (QProcess* p : {backup_, restore_, validate_}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // The compression stops at its next piece; the work folder is removed only after it let go.
    if (compressor_) {
        cancel_ = true;
        compressor_->wait();
        delete compressor_;
    }
}

QString SnapshotJob::imagePath() const { return QDir(work_->path()).filePath(QStringLiteral("image.fdb")); }

// A child that runs the embedded engine in the job's own lock and temporary folders: the image it
// works on is a new file only this job opens.
QProcess* SnapshotJob::newChild(const QString& program, QByteArray& errors) {
    auto* p = new QProcess(this);
    const QDir work(work_->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), work.filePath(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), work.filePath(QStringLiteral("tmp")));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    p->setProcessEnvironment(env);
    p->setProgram(program);
    connect(p, &QProcess::readyReadStandardError, this,
            [p, &errors] { errors += p->readAllStandardError().left(65536); });
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            finish(false, QStringLiteral("无法启动 %1：%2").arg(p->program(), p->errorString()));
    });
    return p;
}

void SnapshotJob::start() {
    work_ = std::make_unique<QTemporaryDir>(QDir(config_.workDir).filePath(QStringLiteral("job-XXXXXX")));
    if (!work_->isValid())
        return finish(false, QStringLiteral("无法建立临时目录：%1").arg(work_->errorString()));
    const QDir work(work_->path());
    work.mkdir(QStringLiteral("lock"));
    work.mkdir(QStringLiteral("tmp"));

    // The backup reaches the server with the service's own account; its password never appears on a
    // command line, gbak reads it from the password file.
    backup_ = newChild(config_.gbakProgram, backupErrors_);
    backup_->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    backup_->setArguments({QStringLiteral("-b"), QStringLiteral("-se"),
                           config_.firebirdServer + QStringLiteral(":service_mgr"), databasePath_,
                           QStringLiteral("stdout"), QStringLiteral("-user"), config_.firebirdUser,
                           QStringLiteral("-fetch_password"), config_.firebirdPasswordFile});
    restore_ = newChild(config_.gbakProgram, restoreErrors_);
    restore_->setArguments({QStringLiteral("-c"), QStringLiteral("stdin"), imagePath(),
                            QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    restore_->setStandardOutputFile(QProcess::nullDevice());
    backup_->setStandardOutputProcess(restore_);
    for (QProcess* p : {backup_, restore_})
        connect(p, &QProcess::finished, this, &SnapshotJob::onSnapshotFinished);

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this] {
        finish(false, QStringLiteral("备份超过 %1 秒仍未完成，已停止。").arg(config_.backupTimeoutMs / 1000));
    });
    timeout_->start(config_.backupTimeoutMs);

    restore_->start();
    backup_->start();
}

void SnapshotJob::onSnapshotFinished() {
    if (done_ || backup_->state() != QProcess::NotRunning || restore_->state() != QProcess::NotRunning)
        return;
    backupErrors_ += backup_->readAllStandardError();
    restoreErrors_ += restore_->readAllStandardError();
    const auto failed = [](QProcess* p) {
        return p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0;
    };
    if (failed(backup_))
        return finish(false, QStringLiteral("数据库备份失败：%1").arg(errorDetail(backupErrors_)));
    if (failed(restore_))
        return finish(false, QStringLiteral("备份数据还原校验失败：%1").arg(errorDetail(restoreErrors_)));

    // A restore that went through can still hold damaged pages: the engine reads every page and
    // index before the image leaves the server. Errors make fbsvcmgr fail with the engine's summary.
    validate_ = newChild(config_.fbsvcmgrProgram, validateErrors_);
    validate_->setArguments({QStringLiteral("service_mgr"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                             QStringLiteral("action_repair"), QStringLiteral("dbname"), imagePath(),
                             QStringLiteral("rpr_validate_db"), QStringLiteral("rpr_full"),
                             QStringLiteral("rpr_check_db")});
    validate_->setStandardOutputFile(QProcess::nullDevice());
    connect(validate_, &QProcess::finished, this, &SnapshotJob::onValidated);
    validate_->start();
}

void SnapshotJob::onValidated() {
    if (done_) return;
    validateErrors_ += validate_->readAllStandardError();
    if (validate_->exitStatus() != QProcess::NormalExit || validate_->exitCode() != 0)
        return finish(false, QStringLiteral("备份数据校验发现错误：%1").arg(errorDetail(validateErrors_)));
    compress();
}

// Compression of a large database takes a while: it runs on a thread of its own, which the job's
// destructor cancels and waits for.
void SnapshotJob::compress() {
    auto ok = std::make_shared<bool>(false);
    const QString image = imagePath();
    const QString stream = streamPath_;
    std::atomic<bool>* cancel = &cancel_;
    compressor_ = QThread::create([ok, image, stream, cancel] { *ok = CompressFile(image, stream, cancel); });
    connect(compressor_, &QThread::finished, this,
            [this, ok] { finish(*ok, *ok ? QString() : QStringLiteral("压缩备份数据失败。")); });
    compressor_->start();
}

void SnapshotJob::finish(bool ok, const QString& error) {
    if (done_) return;
    done_ = true;
    if (timeout_) timeout_->stop();
    for (QProcess* p : {backup_, restore_, validate_})
        if (p && p->state() != QProcess::NotRunning) p->kill();
    emit finished(ok, error);
}

// The tools' own lines for the failure, on one line for the reply.
QString SnapshotJob::errorDetail(const QByteArray& output) {
    QStringList lines;
    for (const QByteArray& raw : output.split('\n')) {
        QString line = QString::fromLocal8Bit(raw).trimmed();
        if (line.startsWith(QLatin1String("gbak:"))) line = line.mid(5).trimmed();
        if (line.startsWith(QLatin1String("ERROR:"))) line = line.mid(6).trimmed();
        if (line.startsWith(QLatin1Char('-'))) line = line.mid(1).trimmed();
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (!line.isEmpty() && !line.startsWith(QLatin1String("Exiting before completion"))) lines << line;
    }
    QString text = lines.join(QStringLiteral("；"));
    if (text.isEmpty()) text = QStringLiteral("没有给出原因");
    return text.left(400);
}
