#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

#include "companion_config.h"

class QProcess;
class QProcessEnvironment;
class QTemporaryDir;
class QThread;
class QTimer;

// Makes the backup stream of one account set without copying a file that the Firebird server may be
// writing: gbak reads a consistent snapshot through the server's service manager, a second gbak restores
// it (embedded, into a private folder) into a database image, the engine validates the image fully
// (fbsvcmgr action_repair rpr_validate_db rpr_full, as "gfix -v -full" does, without changing it) and
// the image is compressed into the stream file. Runs without blocking the event loop; finished()
// reports once. Destroying the job stops whatever still runs (children killed, compression cancelled
// and waited for), so that its temporary folder can go with it.
class SnapshotJob : public QObject {
    Q_OBJECT
public:
    SnapshotJob(const CompanionConfig& config, const QString& databasePath, const QString& streamPath,
                QObject* parent = nullptr);
    ~SnapshotJob() override;

    void start();

signals:
    void finished(bool ok, const QString& error);

private:
    QProcess* newChild(const QString& program, QByteArray& errors);
    void onSnapshotFinished();
    void onValidated();
    void compress();
    void finish(bool ok, const QString& error);
    QString imagePath() const;
    static QString errorDetail(const QByteArray& output);

    const CompanionConfig& config_;
    QString databasePath_;
    QString streamPath_;
    std::unique_ptr<QTemporaryDir> work_;
    QProcess* backup_ = nullptr;
    QProcess* restore_ = nullptr;
    QProcess* validate_ = nullptr;
    QThread* compressor_ = nullptr;
    std::atomic<bool> cancel_{false};
    QTimer* timeout_ = nullptr;
    QByteArray backupErrors_;
    QByteArray restoreErrors_;
    QByteArray validateErrors_;
    bool done_ = false;
};
