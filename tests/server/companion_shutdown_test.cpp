// The companion service stopped by SIGTERM in the middle of a backup: whatever it was doing, it ends
// by itself and leaves nothing in its work folder or half a file in its backup folder.

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTcpSocket>

#include "companion_firebird_fixture.h"

namespace {

// The database file is this name with .FDB in the Firebird data folder.
const QString kLargeSet = QStringLiteral("大账套");

class CompanionShutdownTest : public CompanionFirebirdTest {
protected:
    // Created once for the suite, as filling it takes time; without a running server largeCreated_
    // stays false and the test fails showing the output.
    static void SetUpTestSuite() {
        CompanionFirebirdTest::SetUpTestSuite();
        if (!firebird_->running()) return;
        // Large enough (about 8 MB) that the snapshot and the compression take a moment each.
        largeCreated_ = firebird_->createDatabase(
            QDir(firebird_->dataDir()).filePath(kLargeSet + QStringLiteral(".FDB")),
            QStringLiteral(
                "CREATE TABLE FILLER (ID INTEGER, TXT VARCHAR(600));\n"
                "COMMIT;\n"
                "SET TERM ^;\n"
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE T VARCHAR(600);\n"
                "BEGIN WHILE (I < 12000) DO BEGIN T = ''; J = 0;\n"
                "  WHILE (J < 14) DO BEGIN T = T || UUID_TO_CHAR(GEN_UUID()); J = J + 1; END\n"
                "  INSERT INTO FILLER VALUES (:I, :T); I = I + 1; END END^\n"
                "SET TERM ;^\n"),
            &largeOutput_);
    }

    // The names of the service's child processes (gbak, fbsvcmgr).
    static QStringList childNames(qint64 pid) {
        QStringList names;
        // Each thread's children file lists only the children that thread started, so all threads
        // are read to see children started from any of them.
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks.filePath(task + QStringLiteral("/children")));
            if (!children.open(QIODevice::ReadOnly)) continue;
            // The pids are separated by spaces and a trailing one leaves an empty entry, which the
            // check below skips.
            for (const QByteArray& child : children.readAll().split(' ')) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
                // A child that already exited cannot be opened and is left out.
                if (!child.trimmed().isEmpty() && comm.open(QIODevice::ReadOnly))
                    names << QString::fromLatin1(comm.readAll().trimmed());
            }
        }
        return names;
    }

    static bool hasFile(const QString& folder, const QString& name) {
        // True once any matching file exists anywhere below the folder.
        QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext();
    }

    static inline bool largeCreated_ = false;
    static inline QString largeOutput_;
};

// Told apart by which children of the service run at the moment.
enum class Phase { Restoring, Validating, Compressing };

TEST_F(CompanionShutdownTest, SigtermDuringABackupLeavesNoTemporaryOrPartialFile) {
    ASSERT_TRUE(largeCreated_) << largeOutput_.toStdString();
    const QString backups = work_.filePath(QStringLiteral("backup"));
    const struct {
        const char* request;
        Phase phase;
        const char* what;
    } cases[] = {
        {"bak", Phase::Restoring, "bak while gbak restores the image"},
        {"bak", Phase::Validating, "bak while the image is validated"},
        {"bak", Phase::Compressing, "bak while the image is compressed"},
        {"DBK", Phase::Restoring, "DBK while gbak restores the image"},
        {"DBK", Phase::Compressing, "DBK while the image is compressed"},
    };
    // Each case starts a service of its own and stops it before the next begins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
        ASSERT_TRUE(service.start(serviceArguments(firebird_->passwordFile())))
            << service.error().toStdString();
        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.1"), service.port());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(QByteArray(c.request) + kLargeSet.toUtf8() + "\r\n");
        client.waitForBytesWritten(5000);

        // Watches the service's children: gbak writing the image, then fbsvcmgr, then none while the
        // compression runs on a thread, until the answer comes.
        bool validatorSeen = false, inPhase = false;
        QElapsedTimer waited;
        waited.start();
        // The loop ends when the phase is seen, after 120 s, or once the service has replied,
        // meaning the backup ended before the phase was caught.
        while (!inPhase && waited.elapsed() < 120000 && client.bytesAvailable() == 0) {
            const QStringList children = childNames(service.pid());
            // Latched, because compressing is recognised as fbsvcmgr having run earlier and no
            // child running now.
            validatorSeen = validatorSeen || children.contains(QStringLiteral("fbsvcmgr"));
            switch (c.phase) {
                case Phase::Restoring:
                    // Requires the image file to exist already, so the stop comes while gbak is
                    // writing it.
                    inPhase = children.contains(QStringLiteral("gbak")) &&
                              hasFile(work_.path(), QStringLiteral("image.fdb"));
                    break;
                case Phase::Validating:
                    inPhase = children.contains(QStringLiteral("fbsvcmgr"));
                    break;
                case Phase::Compressing:
                    inPhase = validatorSeen && children.isEmpty();
                    break;
            }
            // The short wait paces polling and lets a reply end the loop.
            if (!inPhase) client.waitForReadyRead(5);
        }
        ASSERT_TRUE(inPhase) << "the phase was not seen\n" << service.log().toStdString();

        EXPECT_TRUE(service.stop()) << "did not end by itself on SIGTERM\n" << service.log().toStdString();
        EXPECT_TRUE(workLeftovers().isEmpty()) << workLeftovers().join(QLatin1Char(' ')).toStdString();
        // Hidden files count too, so a partly written dot-file is found.
        const QStringList written = QDir(backups).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
        // Emptied so that a file from a failed case does not show up in the next one.
        for (const QString& file : written) QFile::remove(QDir(backups).filePath(file));
    }
}

}  // namespace
