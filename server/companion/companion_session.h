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
// SnapshotJob, serves the DBK transfer loop and ends on "END". The session deletes itself when its
// connection ends.
//
// What one client can cost is bounded: it is answered one request at a time (the next line is read
// only when the previous answer has been written out, so a client that sends many counts and reads
// nothing gets one chunk, not one per count), its unread input is limited to a small buffer, and its
// pending output is capped. Deadlines: a request must begin within the idle time and be complete
// within the request time from its first byte (bytes trickling in do not extend it); an answer must
// be taken within the idle time.
class CompanionSession : public QObject {
    Q_OBJECT
public:
    CompanionSession(QTcpSocket* socket, const CompanionConfig& config, QObject* parent = nullptr);
    ~CompanionSession() override;

    // Unread input a connection may hold; a request line is at most kMaxLineLength long.
    static constexpr qint64 kReadBufferSize = 8192;
    // Output waiting to be sent beyond which the client is dropped (one answer is at most one chunk).
    static constexpr qint64 kMaxPendingOutput = 256 * 1024;

private:
    enum class State { Request, Busy, Transfer, Closing };
    enum class Job { Backup, Download };
    enum class Deadline { None, Idle, Request, Output };

    void serve();
    void tooLong();
    void handleRequest(const QByteArray& raw);
    void handleTransfer(const QByteArray& raw);
    void startJob(Job kind, const QString& name);
    void onJobFinished(bool ok, const QString& error);
    void send(const QByteArray& bytes);
    void reply(const QString& line);
    void close();
    void drop(const QString& why);
    void arm(Deadline deadline);
    void log(const QString& text) const;
    QString backupTarget(const QString& name) const;

    QTcpSocket* socket_;
    const CompanionConfig& config_;
    AccountSetLocator locator_;
    QString peer_;
    State state_ = State::Request;
    QTimer* timer_;
    Deadline deadline_ = Deadline::None;

    Job jobKind_ = Job::Backup;
    QString jobName_;
    QString jobTarget_;
    SnapshotJob* job_ = nullptr;
    std::unique_ptr<QTemporaryDir> transferDir_;
    QFile stream_;
    qint64 streamSize_ = 0;
};
