// The companion service against a real private Firebird server: "DBK" and "bak" hand over consistent
// copies of an account set the server has open, made through the server's service manager.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "companion_test_support.h"
#include "core/backup_stream.h"
#include "data/companion_client.h"
#include "support/firebird_server.h"

namespace {

const QString kAccountSet = QStringLiteral("测试账套");

// Runs a query on a database file with the embedded engine, in lock and temporary folders of its own,
// so that it shares nothing with the private server.
bool queryEmbedded(const QString& file, const QString& sql, QString& output) {
    static QTemporaryDir lock;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lock.path());
    env.insert(QStringLiteral("FIREBIRD_TMP"), lock.path());
    env.remove(QStringLiteral("FIREBIRD"));
    return FirebirdTestServer::runIsqlWith(
        env, QStringLiteral("CONNECT '%1';\n%2\n").arg(FirebirdTestServer::quoted(file), sql), &output,
        {QStringLiteral("-user"), QStringLiteral("SYSDBA")});
}

class CompanionBackupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        serverTestApp();
        firebird_ = new FirebirdTestServer;
        if (!firebird_->start()) return;
        // The account set is open in the server while the service copies it.
        created_ = firebird_->createDatabase(
            QDir(firebird_->dataDir()).filePath(kAccountSet + QStringLiteral(".FDB")),
            QStringLiteral(
                "CREATE TABLE ZLSPINFO (SPCODE VARCHAR(20), SPNAME VARCHAR(100), PRICE NUMERIC(18,4));\n"
                "COMMIT;\n"
                "INSERT INTO ZLSPINFO VALUES ('S00001', '红色圆珠笔', 12.3456);\n"
                "INSERT INTO ZLSPINFO VALUES ('S00002', '笔记本', 8.5);\n"),
            &createOutput_);
    }
    static void TearDownTestSuite() {
        delete firebird_;
        firebird_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(firebird_->running()) << firebird_->error().toStdString();
        ASSERT_TRUE(created_) << createOutput_.toStdString();
        ASSERT_TRUE(work_.isValid());
        QDir(work_.path()).mkpath(QStringLiteral("backup"));
    }

    QStringList serviceArguments(const QString& passwordFile) const {
        return {QStringLiteral("--data-dir"),
                firebird_->dataDir(),
                QStringLiteral("--backup-dir"),
                work_.filePath(QStringLiteral("backup")),
                QStringLiteral("--work-dir"),
                work_.path(),
                QStringLiteral("--firebird-server"),
                firebird_->serverAddress(),
                QStringLiteral("--firebird-password-file"),
                passwordFile};
    }

    // The rows of the account set in a database image, as isql prints them.
    static void expectAccountSetRows(const QString& imageFile) {
        QString rows;
        ASSERT_TRUE(queryEmbedded(
            imageFile, QStringLiteral("SELECT SPCODE, SPNAME, PRICE FROM ZLSPINFO ORDER BY SPCODE;"), rows))
            << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("红色圆珠笔"))) << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("12.3456"))) << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("笔记本"))) << rows.toStdString();
    }

    static FirebirdTestServer* firebird_;
    static bool created_;
    static QString createOutput_;
    QTemporaryDir work_;
};

FirebirdTestServer* CompanionBackupTest::firebird_ = nullptr;
bool CompanionBackupTest::created_ = false;
QString CompanionBackupTest::createOutput_;

TEST_F(CompanionBackupTest, DownloadInflatesToADatabaseWithTheAccountSetsRows) {
    CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(serviceArguments(firebird_->passwordFile()))) << service.error().toStdString();

    const QString streamFile = work_.filePath(QStringLiteral("download.fbz"));
    QFile out(streamFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    qint64 lastTotal = 0;
    const CompanionReply r = CompanionClient::downloadBackup(
        QStringLiteral("127.0.0.1"), service.port(), kAccountSet, out, [&](qint64 received, qint64 total) {
            EXPECT_LE(received, total);
            lastTotal = total;
            return true;
        });
    out.close();
    ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << service.log().toStdString();
    EXPECT_EQ(r.size, lastTotal);
    EXPECT_EQ(QFileInfo(streamFile).size(), r.size);

    const QString image = work_.filePath(QStringLiteral("image.fdb"));
    ASSERT_TRUE(DecompressFile(streamFile, image));
    expectAccountSetRows(image);

    // The service's password never shows in its log; its temporary copies are gone.
    service.stop();
    EXPECT_FALSE(service.log().contains(firebird_->password()));
    const QStringList leftovers =
        QDir(work_.path())
            .entryList({QStringLiteral("ximo-companion*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(QLatin1Char(' ')).toStdString();
}

TEST_F(CompanionBackupTest, BakWritesABackupFileIntoItsBackupFolder) {
    CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(serviceArguments(firebird_->passwordFile()))) << service.error().toStdString();

    const CompanionReply first =
        CompanionClient::requestBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const CompanionReply second =
        CompanionClient::requestBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet);
    ASSERT_TRUE(second.ok) << second.error.toStdString();

    // Two backups within the same second get two files.
    const QDir backups(work_.filePath(QStringLiteral("backup")));
    const QStringList files = backups.entryList({QStringLiteral("*.fbz")}, QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& file : files) {
        EXPECT_TRUE(file.startsWith(kAccountSet + QLatin1Char('_'))) << file.toStdString();
        EXPECT_TRUE(first.text.endsWith(backups.filePath(file)) ||
                    second.text.endsWith(backups.filePath(file)))
            << first.text.toStdString() << " / " << second.text.toStdString();
    }
    EXPECT_TRUE(first.text.startsWith(QStringLiteral("账套 %1 备份成功，备份文件：").arg(kAccountSet)))
        << first.text.toStdString();

    const QString image = work_.filePath(QStringLiteral("restored.fdb"));
    ASSERT_TRUE(DecompressFile(backups.filePath(files[0]), image));
    expectAccountSetRows(image);
}

// A backup account the server does not accept: both requests fail with gbak's reason and leave nothing.
TEST_F(CompanionBackupTest, WrongPasswordFailsWithTheServersReason) {
    const QString wrong = work_.filePath(QStringLiteral("wrong.password"));
    {
        QFile f(wrong);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not-the-password\n");
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(serviceArguments(wrong))) << service.error().toStdString();

    const CompanionReply bak =
        CompanionClient::requestBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet);
    ASSERT_TRUE(bak.ok) << bak.error.toStdString();  // the reply line itself arrived
    EXPECT_TRUE(bak.text.startsWith(QStringLiteral("账套 %1 备份失败：").arg(kAccountSet)))
        << bak.text.toStdString();
    EXPECT_TRUE(bak.text.contains(QStringLiteral("password"))) << bak.text.toStdString();

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const CompanionReply dbk =
        CompanionClient::downloadBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet, out);
    EXPECT_FALSE(dbk.ok);
    EXPECT_TRUE(dbk.error.startsWith(QStringLiteral("账套 %1 备份失败：").arg(kAccountSet)))
        << dbk.error.toStdString();
    EXPECT_EQ(out.size(), 0);
    EXPECT_TRUE(QDir(work_.filePath(QStringLiteral("backup"))).entryList(QDir::Files).isEmpty());
}

}  // namespace
