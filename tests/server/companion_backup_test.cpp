// The companion service against a real private Firebird server: "DBK" and "bak" hand over consistent
// copies of an account set the server has open, made through the server's service manager.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "companion_firebird_fixture.h"
#include "core/backup_stream.h"
#include "data/companion_client.h"

namespace {

// The account set the fixture creates, which the server holds open during each copy.
const QString kAccountSet = kServedAccountSet;

using CompanionBackupTest = CompanionFirebirdTest;

TEST_F(CompanionBackupTest, DownloadInflatesToADatabaseWithTheAccountSetsRows) {
    CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(serviceArguments(firebird_->passwordFile()))) << service.error().toStdString();

    const QString streamFile = work_.filePath(QStringLiteral("download.fbz"));
    QFile out(streamFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Each progress call records the announced total. Returning true keeps the download going.
    qint64 lastTotal = 0;
    const CompanionReply r = CompanionClient::downloadBackup(
        QStringLiteral("127.0.0.1"), service.port(), kAccountSet, out, [&](qint64 received, qint64 total) {
            EXPECT_LE(received, total);
            lastTotal = total;
            return true;
        });
    out.close();
    ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << service.log().toStdString();
    // The reply's size, the last announced total and the bytes written must all agree, so the
    // stream is neither short nor padded.
    EXPECT_EQ(r.size, lastTotal);
    EXPECT_EQ(QFileInfo(streamFile).size(), r.size);

    const QString image = work_.filePath(QStringLiteral("image.fdb"));
    // The inflated image is queried with the embedded engine in lock folders of its own, apart
    // from the private server.
    ASSERT_TRUE(DecompressFile(streamFile, image));
    expectAccountSetRows(image);

    // The service's password never shows in its log; its temporary copies are gone.
    service.stop();
    EXPECT_FALSE(service.log().contains(firebird_->password()));
    EXPECT_TRUE(workLeftovers().isEmpty()) << workLeftovers().join(QLatin1Char(' ')).toStdString();
}

TEST_F(CompanionBackupTest, BakWritesABackupFileIntoItsBackupFolder) {
    CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(serviceArguments(firebird_->passwordFile()))) << service.error().toStdString();

    const CompanionReply first =
        CompanionClient::requestBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    // Two requests back to back, which can fall within one second.
    const CompanionReply second =
        CompanionClient::requestBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet);
    ASSERT_TRUE(second.ok) << second.error.toStdString();

    // Two backups within the same second get two files.
    const QDir backups(work_.filePath(QStringLiteral("backup")));
    const QStringList files = backups.entryList({QStringLiteral("*.fbz")}, QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString() << "\n"
                               << first.text.toStdString() << "\n" << second.text.toStdString() << "\n"
                               << service.log().toStdString();
    for (const QString& file : files) {
        // Each backup file's name begins with the account set's name and an underscore.
        EXPECT_TRUE(file.startsWith(kAccountSet + QLatin1Char('_'))) << file.toStdString();
        // Each reply text ends with the full path of one of the two files, though which file
        // belongs to which reply is not fixed.
        EXPECT_TRUE(first.text.endsWith(backups.filePath(file)) ||
                    second.text.endsWith(backups.filePath(file)))
            << first.text.toStdString() << " / " << second.text.toStdString();
    }
    EXPECT_TRUE(first.text.startsWith(QStringLiteral("账套 %1 备份成功，备份文件：").arg(kAccountSet)))
        << first.text.toStdString();

    const QString image = work_.filePath(QStringLiteral("restored.fdb"));
    // Either file restores the same rows, so the first in the listing is enough.
    ASSERT_TRUE(DecompressFile(backups.filePath(files[0]), image));
    expectAccountSetRows(image);
}

// A backup account the server does not accept: both requests fail with gbak's reason and leave nothing.
TEST_F(CompanionBackupTest, WrongPasswordFailsWithTheServersReason) {
    // A password file holding a wrong password, readable and writable by its owner only.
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
    // ok only means that the reply line arrived. The failure itself is in the text, which carries
    // gbak's message mentioning the password.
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
    // The failed download wrote nothing into `out`, and the backup folder is still empty.
    EXPECT_EQ(out.size(), 0);
    EXPECT_TRUE(QDir(work_.filePath(QStringLiteral("backup"))).entryList(QDir::Files).isEmpty());
}

// An image the engine's validation finds fault with never leaves the server: both requests fail with
// the validation's own summary and leave nothing behind.
TEST_F(CompanionBackupTest, AnImageThatFailsValidationIsNotHandedOut) {
    // A shell script given to the service as --fbsvcmgr. It prints a validation summary on
    // standard error and exits with 1.
    const QString validator = work_.filePath(QStringLiteral("fbsvcmgr-finding-damage"));
    {
        QFile f(validator);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The summary line is written with tabs. The reply is expected to carry it as "Number of
        // index page errors : 3", with single spaces.
        f.write(
            "#!/bin/sh\necho 'Summary of validation errors' >&2\n"
            "printf -- '-\\tNumber of index page errors\\t: 3\\n' >&2\nexit 1\n");
        ASSERT_TRUE(
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    CompanionProcess service(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(service.start(serviceArguments(firebird_->passwordFile())
                              << QStringLiteral("--fbsvcmgr") << validator))
        << service.error().toStdString();
    const QString refusal = QStringLiteral("账套 %1 备份失败：备份数据校验发现错误：").arg(kAccountSet);

    const CompanionReply bak =
        CompanionClient::requestBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet);
    ASSERT_TRUE(bak.ok) << bak.error.toStdString();
    EXPECT_TRUE(bak.text.startsWith(refusal)) << bak.text.toStdString();
    EXPECT_TRUE(bak.text.contains(QStringLiteral("Number of index page errors : 3")))
        << bak.text.toStdString();

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const CompanionReply dbk =
        CompanionClient::downloadBackup(QStringLiteral("127.0.0.1"), service.port(), kAccountSet, out);
    EXPECT_FALSE(dbk.ok);
    EXPECT_TRUE(dbk.error.startsWith(refusal)) << dbk.error.toStdString();
    EXPECT_EQ(out.size(), 0);
    // Hidden entries are listed too, so no half-written or temporary file remains in the backup
    // folder.
    EXPECT_TRUE(
        QDir(work_.filePath(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // stop() must succeed before the work folder is checked for the service's leftovers.
    EXPECT_TRUE(service.stop());
    EXPECT_TRUE(workLeftovers().isEmpty()) << workLeftovers().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
