// The administration of the account sets on the server host, run as an administrator would:
// `ximo-companion --init` lays out a data folder that the Firebird server opens; --new-account-set
// and --remove-account-set keep the registry and the files together, with the name rules and texts
// of the program's account-set page; what they register is what a workstation's account-set page
// lists and enters (read here as the program reads it in network mode).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "companion_test_support.h"
#include "core/session_state.h"
#include "core/sys_options.h"
#include "core/sysset_ini.h"
#include "data/account_set_registry.h"
#include "data/data_module.h"
#include "data/fb/connection.h"
#include "support/firebird_server.h"
#include "support/scripted_prompter.h"

namespace {

// Result of one companion run. code stays -1 when the program did not start, ran past its time
// limit or did not exit normally; otherwise it is the exit code. out and err are decoded as UTF-8.
struct AdminRun {
    int code = -1;
    QString out;
    QString err;
};

// One Firebird server serves the whole suite. Each test gets a new temporary work folder holding
// its data folder, backup folder and logs.
class CompanionAdminTest : public ::testing::Test {
protected:
    // The result of start() is not checked here. SetUp asserts running() instead, so every test
    // stops with the server's own error rather than failing later on a dead connection.
    static void SetUpTestSuite() {
        serverTestApp();
        firebird_ = new FirebirdTestServer;
        firebird_->start();
    }
    static void TearDownTestSuite() {
        delete firebird_;
        firebird_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(firebird_->running()) << firebird_->error().toStdString();
        ASSERT_TRUE(work_.isValid());
    }

    // The data folder sits inside the work folder and has a non-ASCII name. It is not created
    // here: --init lays it out, and every test that needs it runs --init first.
    QString dataDir() const { return work_.filePath(QStringLiteral("服务器数据")); }
    QString backupDir() const { return work_.filePath(QStringLiteral("backup")); }

    // ximo-companion with the data folder and the server of this test, given `input` on standard input
    // (not a terminal).
    AdminRun admin(const QStringList& arguments, const QByteArray& input = {}) const {
        // The fixed options come first and `arguments` are appended. That way each call names the
        // same data folder, backup folder, server and password file, and a test only supplies the
        // command.
        QProcess p;
        p.start(CompanionProcess::program(),
                QStringList{QStringLiteral("--data-dir"), dataDir(), QStringLiteral("--backup-dir"), backupDir(),
                            QStringLiteral("--firebird-server"), firebird_->serverAddress(),
                            QStringLiteral("--firebird-password-file"), firebird_->passwordFile()} +
                    arguments);
        AdminRun r;
        // If the program cannot start within 10 s, r is returned with code -1 and no output.
        if (!p.waitForStarted(10000)) return r;
        p.write(input);
        // Closing the write channel gives the program end of input after `input`. With an empty
        // `input`, as in the "no password at all" case, it reads nothing at all.
        p.closeWriteChannel();
        // A run past 60 s is killed and reported as code -1 with no output read, so a hung prompt
        // fails the test instead of blocking it.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
            return r;
        }
        // A crash maps to -1 rather than to exitCode(), so it can never pass for the 0, 1 or 2 the
        // tests expect.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString file(const QString& name) const { return QDir(dataDir()).filePath(name); }

    // Opens a file through the test server the way a workstation in network mode would. Only the
    // database and password are set; everything else keeps fb::ConnectParams' defaults.
    static fb::ConnectParams remote(const QString& path) {
        fb::ConnectParams p;
        p.database = firebird_->remotePath(path);
        p.password = firebird_->password();
        return p;
    }

    // Shared by all tests of the suite and deleted in TearDownTestSuite. It is static inline, so
    // no separate definition is needed.
    static inline FirebirdTestServer* firebird_ = nullptr;
    QTemporaryDir work_;
};

// A second --init must not touch an existing registry. The data folder does not exist before the
// first run, because dataDir() only names it.
TEST_F(CompanionAdminTest, InitLaysOutTheDataFolderAndKeepsWhatIsThere) {
    const AdminRun first = admin({QStringLiteral("--init")});
    ASSERT_EQ(first.code, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("已建立账套登记表"))) << first.out.toStdString();

    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(dataDir()).constData(), &folder), 0);
    // Masking with 07777 keeps the special bits. 02770 means setgid plus read, write and search
    // for owner and group and nothing for others; with setgid, files made in the folder take the
    // folder's group.
    EXPECT_EQ(folder.st_mode & 07777, 02770u);
    for (const char* name : {"Mutildb.FDB", "xmSale.FDB"}) {
        SCOPED_TRACE(name);
        struct stat f {};
        ASSERT_EQ(::stat(QFile::encodeName(file(QString::fromLatin1(name))).constData(), &f), 0);
        // 0660 gives read and write to owner and group only.
        EXPECT_EQ(f.st_mode & 0777, 0660u);
        // The files belong to whoever owns the folder, so the server's user may open them.
        EXPECT_EQ(f.st_uid, folder.st_uid);
        EXPECT_EQ(f.st_gid, folder.st_gid);
    }
    // The registry starts empty, whatever the program folder's own registry lists.
    fb::Connection registry(remote(file(QStringLiteral("Mutildb.FDB"))));
    EXPECT_EQ(registry.query(QStringLiteral("SELECT COUNT(*) FROM MUTILDBTABLE")).value(0, 0).toInt(), 0);
    // Closed before the next run, so this test holds no attachment on the registry while the
    // program works on it.
    registry.close();
    // Trimmed, the whole output of --list on an empty registry is this one sentence.
    EXPECT_EQ(admin({QStringLiteral("--list")}).out.trimmed(), QStringLiteral("服务器上还没有登记账套。"));

    // Run again with an account set registered: the registry stays as it is.
    ASSERT_EQ(admin({QStringLiteral("--new-account-set"), QStringLiteral("总店")}).code, 0);
    const AdminRun again = admin({QStringLiteral("--init")});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("账套登记表已存在，保留"))) << again.out.toStdString();
    EXPECT_TRUE(admin({QStringLiteral("--list")}).out.contains(QStringLiteral("总店")));
}

TEST_F(CompanionAdminTest, NewAccountSetsFollowThePagesRulesAndTheWorkstationEntersThem) {
    ASSERT_EQ(admin({QStringLiteral("--init")}).code, 0);
    struct Case {
        const char* name;
        int code;
        const char* says;  // on standard output (success) or standard error
    };
    // The order matters. The first case creates "门店 一", so the second, identical name is refused
    // as existing. The built-in names are refused whatever their case and even with the .FDB
    // suffix. Every case passes the same --note, but only the first one succeeds.
    const Case cases[] = {
        {"门店 一", 0, "建立账套成功。"},
        {"门店 一", 1, "该账套文件已存在，请重新输入。"},
        {"  ", 1, "请输入账套名称，请使用数字或字母。"},
        {"xmsale", 1, "该名称为系统内置账套，不能使用这个名称，请重新输入。"},
        {"MUTILDB.FDB", 1, "该名称为系统内置账套，不能使用这个名称，请重新输入。"},
        {"../门店", 1, "账套名称不能含有"},
        {"门店:二", 1, "账套名称不能含有"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdminRun r = admin({QStringLiteral("--new-account-set"), QString::fromUtf8(c.name), QStringLiteral("--note"),
                             QStringLiteral("第一家店")});
        EXPECT_EQ(r.code, c.code) << r.out.toStdString() << r.err.toStdString();
        // A success message is looked for on standard output, a refusal on standard error.
        EXPECT_TRUE((c.code == 0 ? r.out : r.err).contains(QString::fromUtf8(c.says)))
            << r.out.toStdString() << r.err.toStdString();
    }
    // Only one new file appears, so no refused name left a file behind.
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("*.FDB")}, QDir::Files),
              (QStringList{QStringLiteral("Mutildb.FDB"), QStringLiteral("xmSale.FDB"), QStringLiteral("门店 一.FDB")}));
    const AdminRun list = admin({QStringLiteral("--list")});
    // --list separates its columns with tabs: the name, then the note followed by the column
    // reading 有.
    EXPECT_TRUE(list.out.contains(QStringLiteral("门店 一\t")) && list.out.contains(QStringLiteral("第一家店\t有")))
        << list.out.toStdString();

    // A workstation in network mode: the companion tells it the data folder, its page lists the
    // account set, and it opens it on the server.
    CompanionProcess companion(work_.filePath(QStringLiteral("companion.log")));
    ASSERT_TRUE(companion.start({QStringLiteral("--data-dir"), dataDir(), QStringLiteral("--backup-dir"), backupDir()}))
        << companion.error().toStdString();
    QTemporaryDir appDir;
    SessionState session;
    session.setAppPath(appDir.path());
    // Writes the network settings into the new program folder's sysset file. These are the server
    // address and port of the test server, the login, and the password in the form
    // SysOptions::encodePassword gives.
    for (const auto& [section, key, value] :
         {std::tuple{"SysSet", "DBType", QStringLiteral("929")},
          std::tuple{"Servercfg", "ServerIP", QStringLiteral("127.0.0.1")},
          std::tuple{"Servercfg", "ServerPort", QString::number(firebird_->port())},
          std::tuple{"Servercfg", "LoginNetName", QStringLiteral("SYSDBA")},
          std::tuple{"Servercfg", "PWD", SysOptions::encodePassword(firebird_->password())}})
        ASSERT_TRUE(SysSetIni::writeValue(session.sysSetPath(), QString::fromLatin1(section), QString::fromLatin1(key), value));
    // The session's DBType is set directly, as well as written to the file.
    session.DBType = kDBTypeNetwork;
    ScriptedPrompter prompts;
    // Any prompt during open or create is answered by the script. Its transcript is printed when
    // an assertion fails.
    ScopedPrompter scope(prompts);
    ServerPorts ports;
    ports.companion = companion.port();
    AccountSetRegistry registry(session, ports);
    ASSERT_EQ(registry.open(), AccountSetRegistry::OpenResult::Opened) << prompts.transcript().join('\n').toStdString();
    ASSERT_TRUE(registry.LoadMultiDB());
    // The page lists exactly the one account set created above, carrying its note.
    ASSERT_EQ(registry.rowCount(), 1);
    EXPECT_EQ(registry.entry(0).note, QStringLiteral("第一家店"));
    ASSERT_TRUE(registry.enter(0));
    Tdm dm(session);
    dm.setServerPorts(ports);
    // The data module takes over the registry's connection after entering, then creates itself on
    // it.
    dm.adoptRegistryConnection(registry.releaseConnection());
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready) << prompts.transcript().join('\n').toStdString();
    dm.execute(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('网络仓')"));
    // A row written and read back through the server shows that the account set was entered and is
    // writable.
    EXPECT_TRUE(dm.HaveValue(QStringLiteral("ZLCKINFO"), QStringLiteral("CKNAME"), QStringLiteral("网络仓")));
}

TEST_F(CompanionAdminTest, RemovingAskedForThePasswordAndRefusedWhileInUse) {
    ASSERT_EQ(admin({QStringLiteral("--init")}).code, 0);
    ASSERT_EQ(admin({QStringLiteral("--new-account-set"), QStringLiteral("旧店")}).code, 0);
    const QString set = file(QStringLiteral("旧店.FDB"));
    const QStringList remove{QStringLiteral("--remove-account-set"), QStringLiteral("旧店")};

    struct Case {
        const char* what;
        QStringList extra;
        QByteArray input;
        bool inUse;
        const char* says;
    };
    // "946\n" is the same input the final removal succeeds with. So the first case fails only for
    // lacking --yes with no terminal, and the last only because an attachment is open.
    const Case refused[] = {
        {"no terminal to confirm on, no --yes", {}, "946\n", false, "删除账套需要确认"},
        {"wrong password", {QStringLiteral("--yes")}, "123\n", false, "您提供的账套密码不正确，不能删除。"},
        {"no password at all", {QStringLiteral("--yes")}, "", false, "没有输入账套密码"},
        {"a workstation has it open", {QStringLiteral("--yes")}, "946\n", true, "删除账套失败。"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // The attachment exists only for the in-use case. It is destroyed at the end of each
        // iteration, so later cases and the final removal see none.
        std::optional<fb::Connection> workstation;
        if (c.inUse) workstation.emplace(remote(set));
        const AdminRun r = admin(remove + c.extra, c.input);
        EXPECT_EQ(r.code, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        // After every refusal, both the file and the registry entry are still there.
        EXPECT_TRUE(QFileInfo::exists(set));
        EXPECT_TRUE(admin({QStringLiteral("--list")}).out.contains(QStringLiteral("旧店")));
    }

    // Names that are no account set of this folder.
    EXPECT_TRUE(admin({QStringLiteral("--remove-account-set"), QStringLiteral("xmSale"), QStringLiteral("--yes")}, "946\n")
                    .err.contains(QStringLiteral("该名称为系统内置账套，不能删除。")));
    EXPECT_TRUE(admin({QStringLiteral("--remove-account-set"), QStringLiteral("没有的店"), QStringLiteral("--yes")}, "946\n")
                    .err.contains(QStringLiteral("服务器上没有登记该账套")));

    const AdminRun done = admin(remove + QStringList{QStringLiteral("--yes")}, "946\n");
    EXPECT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(set));
    EXPECT_EQ(admin({QStringLiteral("--list")}).out.trimmed(), QStringLiteral("服务器上还没有登记账套。"));
    // Removing an account set leaves the built-in account set's file in place.
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("xmSale.FDB"))));
}

TEST_F(CompanionAdminTest, CommandsNeedTheServerAndOneAtATime) {
    QProcess p;
    // Without --firebird-server and --firebird-password-file, even --list exits with 1. The data
    // folder here is the work folder itself.
    p.start(CompanionProcess::program(), {QStringLiteral("--data-dir"), work_.path(), QStringLiteral("--list")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("未配置 Firebird 服务器和密码文件")));

    const AdminRun both = admin({QStringLiteral("--init"), QStringLiteral("--list")});
    // Two commands at once exit with 2, apart from the 1 used for refusals.
    EXPECT_EQ(both.code, 2);
    EXPECT_TRUE(both.err.contains(QStringLiteral("一次只能用一个"))) << both.err.toStdString();
}

}  // namespace
