#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <memory>

#include "account_set_locator.h"
#include "companion_config.h"

class QTcpSocket;
class QTemporaryDir;
class QTimer;
class SnapshotJob;

// One client connection: reads request lines, answers "dir", runs "bak" and "DBK" through a
// SnapshotJob, serves the DBK transfer loop and ends on "END". A client that sends nothing for the
// idle time is dropped. The session deletes itself when its connection ends.
class CompanionSession : public QObject {
    Q_OBJECT
public:
    CompanionSession(QTcpSocket* socket, const CompanionConfig& config, QObject* parent = nullptr);
    ~CompanionSession() override;

private:
    enum class State { Request, Busy, Transfer, Closing };
    enum class Job { Backup, Download };

    void readLines();
    void handleRequest(const QByteArray& raw);
    void handleTransfer(const QByteArray& raw);
    void startJob(Job kind, const QString& name);
    void onJobFinished(bool ok, const QString& error);
    void reply(const QString& line);
    void close();
    void log(const QString& text) const;
    QString backupTarget(const QString& name) const;

    QTcpSocket* socket_;
    const CompanionConfig& config_;
    AccountSetLocator locator_;
    QString peer_;
    State state_ = State::Request;
    QByteArray buffer_;
    QTimer* idle_;

    Job jobKind_ = Job::Backup;
    QString jobName_;
    QString jobTarget_;
    SnapshotJob* job_ = nullptr;
    std::unique_ptr<QTemporaryDir> transferDir_;
    QFile stream_;
    qint64 streamSize_ = 0;
};
