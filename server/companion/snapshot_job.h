#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "companion_config.h"

class QProcess;
class QTemporaryDir;
class QTimer;

// Makes the backup stream of one account set without copying a file that the Firebird server may be
// writing: gbak reads a consistent snapshot through the server's service manager, a second gbak restores
// it (embedded, into a private folder) into a database image, and the image is compressed into the
// stream file. Runs without blocking the event loop; finished() reports once.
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
    void onProcessFinished();
    void compress();
    void finish(bool ok, const QString& error);
    static QString errorDetail(const QByteArray& output);

    const CompanionConfig& config_;
    QString databasePath_;
    QString streamPath_;
    std::shared_ptr<QTemporaryDir> work_;
    QProcess* backup_ = nullptr;
    QProcess* restore_ = nullptr;
    QTimer* timeout_ = nullptr;
    QByteArray backupErrors_;
    QByteArray restoreErrors_;
    bool done_ = false;
};
