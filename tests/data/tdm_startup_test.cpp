// Start-up of the data module (DataModuleCreate, InitVar), the idle off-line rule and the retry of
// a lost connection.

#include <QFile>
#include <QFileInfo>

#include "core/sysset_ini.h"
#include "data/fb/error.h"
#include "data/fb/transaction.h"
#include "tdm_test_support.h"

namespace {

// writeIni replaces the settings file. attachmentId asks Firebird for the current connection id,
// which changes after a reconnect.
class TdmStartup : public TdmFixture {
protected:
    void writeIni(const QString& text) {
        QFile f(session_.sysSetPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    qint64 attachmentId() {
        return dm_->query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).value(0, 0).toLongLong();
    }
};

// On a fresh install, InitVar writes the settings file with defaults and copies them into the
// session. Company fields are cleared even when set before.
TEST_F(TdmStartup, AFreshInstallationGetsItsSettingsFileAndEmptyCompanyFields) {
    ASSERT_FALSE(QFileInfo::exists(session_.sysSetPath()));
    session_.CompanyName = QStringLiteral("旧公司");
    session_.CompanyYB = QStringLiteral("100000");
    dm_->InitVar();

    ASSERT_TRUE(QFileInfo::exists(session_.sysSetPath()));
    const SysSetIni ini(session_.sysSetPath());
    EXPECT_EQ(ini.value(QStringLiteral("FloatSet"), QStringLiteral("CountSet")), QStringLiteral("0."));
    EXPECT_EQ(ini.value(QStringLiteral("FloatSet"), QStringLiteral("PriceSet")), QStringLiteral("0.00"));
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("DBType")), QStringLiteral("326"));
    EXPECT_EQ(session_.CountSet, QStringLiteral("0."));
    EXPECT_EQ(session_.MoneySet, QStringLiteral("0.00"));
    EXPECT_EQ(session_.DBType, kDBTypeStandalone);
    // AutoDir defaults to the Backup folder under AppPath.
    EXPECT_EQ(session_.AutoDir, session_.AppPath + QStringLiteral("Backup"));

    for (const QString* field : {&session_.CompanyName, &session_.CompanyAddr, &session_.CompanyPhone, &session_.CompanyFax,
                                 &session_.CompanyMan, &session_.CompanyEmail, &session_.CompanyURL, &session_.CompanyNote,
                                 &session_.CompanyYB})
        EXPECT_TRUE(field->isEmpty()) << field->toStdString();

    // Three wait texts in this order. A depth of 0 afterwards shows that each was closed.
    EXPECT_EQ(prompts_.waitTexts(), (QStringList{QStringLiteral("正在载入软件环境信息..."), QStringLiteral("正在载入全局信息..."),
                                                 QStringLiteral("正在载入自定义字段信息...")}));
    EXPECT_EQ(prompts_.waitDepth(), 0);
}

TEST_F(TdmStartup, LoadsOptionsCompanyAndFieldNamesAndDropsPresetsThatNoLongerExist) {
    // Section and key names are written in other cases than SysSet/DefaultCK, and they are still
    // read.
    writeIni(QStringLiteral("[sysset]\nDefaultCk=旧仓库\nDefaultEmp= 李四 \niPageSize=20\n[FloatSet]\nCountSet=0.000\n"));
    exec(QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME) VALUES ('E00001', '李四')"));
    exec(QStringLiteral("INSERT INTO ZLCOMPANY (COMPANYNAME, COMPANYADDR, COMPANYYB) VALUES (' 喜摩商贸 ', '北京 ', '100000')"));
    exec(QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, SHOWNAME) VALUES ('ZLSPINFO', 'SPNAME', '品名')"));
    dm_->InitVar();

    // The preset warehouse does not exist in ZLCKINFO, so the session drops it.
    EXPECT_EQ(session_.DefaultCK, QString());
    // The preset employee exists and stays; only its trimmed text is checked.
    EXPECT_EQ(session_.DefaultEmp.trimmed(), QStringLiteral("李四"));
    EXPECT_EQ(session_.iPageSize, 20);
    EXPECT_EQ(session_.CountSet, QStringLiteral("0.000"));
    // The file keeps the old warehouse; only the session drops it.
    EXPECT_EQ(SysSetIni(session_.sysSetPath()).value(QStringLiteral("SysSet"), QStringLiteral("DefaultCK")),
              QStringLiteral("旧仓库"));

    // Company values are trimmed on load.
    EXPECT_EQ(session_.CompanyName, QStringLiteral("喜摩商贸"));
    EXPECT_EQ(session_.CompanyAddr, QStringLiteral("北京"));
    EXPECT_EQ(session_.CompanyYB, QStringLiteral("100000"));
    EXPECT_EQ(session_.CompanyPhone, QString());

    // InitVar loads SYSFIELDINFO into the field table that GetFieldInfo reads.
    EXPECT_EQ(dm_->fieldTitles().rows().rowCount(), 1);
    EXPECT_EQ(dm_->GetFieldInfo(QStringLiteral("FTABLENAME='ZLSPINFO'")), QStringLiteral("品名"));
}

TEST_F(TdmStartup, AnExistingPresetWarehouseStays) {
    writeIni(QStringLiteral("[SysSet]\nDefaultCK=主仓库\n"));
    exec(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('主仓库')"));
    dm_->InitVar();
    EXPECT_EQ(session_.DefaultCK, QStringLiteral("主仓库"));
    EXPECT_EQ(session_.DefaultEmp, QString());
}

TEST_F(TdmStartup, ADatabaseErrorOfInitVarReachesTheCallerAndClosesTheWaitPanel) {
    dm_->disconnect();
    // The database error propagates as fb::Error after the wait panel is closed.
    EXPECT_THROW(dm_->InitVar(), fb::Error);
    EXPECT_EQ(prompts_.waitDepth(), 0);
}

TEST_F(TdmStartup, DataModuleCreateConnectsByKindOrReportsTheFailure) {
    {
        Tdm dm(session_);
        // A registered account set whose file exists connects and returns Ready with no error
        // prompt.
        EXPECT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
        EXPECT_TRUE(dm.isConnected());
        EXPECT_TRUE(prompts_.callsOf(ScriptedPrompter::Kind::Error).isEmpty());
    }
    // A registry row whose file has gone.
    prompts_.clear();
    session_.CurDBName = QStringLiteral("已删除");
    {
        Tdm dm(session_);
        // A missing file gives EndProgram, no connection and exactly one error prompt.
        EXPECT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::EndProgram);
        EXPECT_FALSE(dm.isConnected());
    }
    ASSERT_EQ(prompts_.calls().size(), 1);
    EXPECT_EQ(prompts_.calls()[0].caption, QStringLiteral("错误提示"));
    EXPECT_EQ(prompts_.calls()[0].text, QStringLiteral("账套文件不存在，不能启动应用程序！"));

    // A file that is no database.
    prompts_.clear();
    {
        QFile junk(session_.dataDir() + QStringLiteral("坏账套.FDB"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of x with a database file name, so connecting fails on the contents.
        junk.write(QByteArray(4096, 'x'));
    }
    session_.CurDBName = QStringLiteral("坏账套");
    Tdm broken(session_);
    EXPECT_THROW(broken.ConnToLocalFireBird(), ConnectionFailure);
    try {
        broken.ConnToLocalFireBird();
    } catch (const ConnectionFailure& f) {
        // The message starts with a fixed prefix and carries more detail after it.
        EXPECT_TRUE(f.text().startsWith(QStringLiteral("连接到账套文件失败。"))) << f.text().toStdString();
        EXPECT_GT(f.text().size(), QStringLiteral("连接到账套文件失败。").size());
    }
    EXPECT_EQ(prompts_.waitDepth(), 0);

    // Names that are no plain file name never reach a file outside the data folder.
    session_.CurDBName = QStringLiteral("../data/") + QString::fromUtf8(kName);
    // A name containing a path part throws before any file outside the data folder is opened.
    EXPECT_THROW(broken.ConnToLocalFireBird(), ConnectionFailure);
}

TEST_F(TdmStartup, AnIdleConnectionGoesOffLineAtTheNinetiethTickAndComesBackAtTheNextStatement) {
    // Each tick counts one idle second. After 89 ticks the connection is still open.
    for (int tick = 1; tick < Tdm::kOfflineAfterSeconds; ++tick) dm_->conOfflineTimerTimer();
    EXPECT_EQ(dm_->FAppNoOps(), 89);
    EXPECT_TRUE(dm_->isConnected());
    EXPECT_FALSE(dm_->isOffline());

    // The ninetieth tick (kOfflineAfterSeconds) closes the connection and marks it off line.
    dm_->conOfflineTimerTimer();
    EXPECT_FALSE(dm_->isConnected());
    EXPECT_TRUE(dm_->isOffline());

    // Results fetched before stay readable; the next statement reconnects without a visible error.
    exec(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('主仓库')"));
    EXPECT_TRUE(dm_->isConnected());
    EXPECT_FALSE(dm_->isOffline());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLCKINFO")), 1);
    EXPECT_TRUE(prompts_.calls().isEmpty());

    // Still no input: the count goes on, and the next tick puts it off line again.
    dm_->conOfflineTimerTimer();
    // The statement did not reset the idle count, so one more tick puts it off line again.
    EXPECT_FALSE(dm_->isConnected());
    // Input at any time starts the count again.
    dm_->noteUserInput();
    EXPECT_EQ(dm_->FAppNoOps(), 0);
    // This statement reconnects before the new count runs.
    dm_->query(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    for (int tick = 1; tick < Tdm::kOfflineAfterSeconds; ++tick) {
        // Input at tick 60 resets the count, so only ticks 60 to 89 (30 ticks) follow it, well
        // under 90.
        if (tick == 60) dm_->noteUserInput();
        dm_->conOfflineTimerTimer();
    }
    EXPECT_TRUE(dm_->isConnected());
}

TEST_F(TdmStartup, ALostConnectionIsReconnectedAndTheRequestRepeated) {
    const qint64 before = attachmentId();
    // Another attachment ends ours, as a server restart or a network failure would.
    fb::Connection admin = otherWorkstation();
    // Deleting our row from MON$ATTACHMENTS ends this connection on the server side.
    admin.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id"), {{QStringLiteral("id"), before}});

    // The next query reconnects silently and so reports a new attachment id.
    const qint64 after = attachmentId();
    EXPECT_NE(after, before);
    EXPECT_TRUE(prompts_.calls().isEmpty());

    // A connection lost inside a unit of work: the whole unit runs again, and its first try left nothing.
    int runs = 0;
    // On a lost connection the whole unit runs again. The first run's insert of 分仓库 is not kept,
    // so two runs leave two rows.
    dm_->inTransaction([&](fb::Transaction& tx) {
        ++runs;
        tx.execute(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('分仓库')"));
        if (runs == 1) {
            const qint64 id = tx.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).value(0, 0).toLongLong();
            admin.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id"), {{QStringLiteral("id"), id}});
        }
        tx.execute(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('次仓库')"));
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLCKINFO")), 2);

    // Other errors are not repeated.
    runs = 0;
    // Any other error ends after one run and reaches the caller.
    EXPECT_THROW(dm_->inTransaction([&](fb::Transaction& tx) {
        ++runs;
        tx.execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)"));
    }),
                 fb::Error);
    EXPECT_EQ(runs, 1);
}

}  // namespace
