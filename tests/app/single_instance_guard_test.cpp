#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include "app/single_instance_guard.h"
#include "framework/widget_test_support.h"

namespace {

class SingleInstanceGuardTest : public ::testing::Test {
protected:
    // The lock names its holder by program name, which needs the application object.
    static void SetUpTestSuite() { widgetTestApp(); }
    QTemporaryDir dir;
};

TEST_F(SingleInstanceGuardTest, ASecondStartIsRefusedWhileTheFirstRunsAndAllowedAfterIt) {
    auto first = std::make_unique<SingleInstanceGuard>(SingleInstanceGuard::DefaultName, dir.path());
    ASSERT_TRUE(first->tryAcquire());
    EXPECT_TRUE(first->isHeld());

    SingleInstanceGuard second(SingleInstanceGuard::DefaultName, dir.path());
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_FALSE(second.isHeld());

    // A copy that has run for hours is still running.
    QFile lockFile(first->lockFilePath());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
    lockFile.close();
    EXPECT_FALSE(second.tryAcquire());

    // Trying again does not disturb the running copy.
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(first->isHeld());

    first->release();
    EXPECT_TRUE(second.tryAcquire());
    EXPECT_FALSE(second.heldElsewhere());

    // Ending the program releases the guard as well.
    second.release();
    first.reset();
    {
        SingleInstanceGuard running(SingleInstanceGuard::DefaultName, dir.path());
        ASSERT_TRUE(running.tryAcquire());
    }
    SingleInstanceGuard next(SingleInstanceGuard::DefaultName, dir.path());
    EXPECT_TRUE(next.tryAcquire());
}

TEST_F(SingleInstanceGuardTest, ALockLeftByACrashedCopyDoesNotBlockTheNextStart) {
    // A process that has ended plays the crashed copy: its lock file names it as holder.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    SingleInstanceGuard guard(SingleInstanceGuard::DefaultName, dir.path());
    QFile stale(guard.lockFilePath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(pid) + "\n" + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    EXPECT_TRUE(guard.tryAcquire());
}

TEST_F(SingleInstanceGuardTest, GuardsOfOtherNamesDoNotMeet) {
    SingleInstanceGuard a(QStringLiteral("xmIOApp"), dir.path());
    SingleInstanceGuard b(QStringLiteral("other"), dir.path());
    EXPECT_TRUE(a.tryAcquire());
    EXPECT_TRUE(b.tryAcquire());
}

}  // namespace
