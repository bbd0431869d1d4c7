// The three connection kinds: the cloud key, and the network (929) and cloud (912) kinds against a
// real private Firebird server and the companion service, registry and account set opened through
// the program's own code.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "core/sys_options.h"
#include "core/sysset_ini.h"
#include "data/account_set_registry.h"
#include "data/connection_kinds.h"
#include "data/schema/schema_builder.h"
#include "server/companion_test_support.h"
#include "support/firebird_server.h"
#include "tdm_test_support.h"

namespace {

using Kind = ScriptedPrompter::Kind;

// Base64 of the UTF-8 bytes. The output is plain ASCII, so reading it as Latin-1 loses nothing.
QString base64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

TEST(CloudKey, SplitsItemsAtWhiteSpaceWithQuotedItems) {
    struct Case {
        const char* text;
        QStringList items;
    };
    // Runs of spaces, tabs and line breaks separate items. Double quotes group spaces into one
    // item, a doubled quote inside quotes yields one quote, "" is kept as an empty item, and empty
    // text yields no items.
    const Case cases[] = {
        {"a b c host pw", {"a", "b", "c", "host", "pw"}},
        {"  a\tb\r\nc   host  pw  ", {"a", "b", "c", "host", "pw"}},
        {"\"客户 甲\" b \"\" host \"p w\"", {"客户 甲", "b", "", "host", "p w"}},
        {"a \"say \"\"hi\"\"\" c", {"a", "say \"hi\"", "c"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CloudKey::splitItems(QString::fromUtf8(c.text)), c.items) << c.text;

    // Leading spaces before the base64 are tolerated. In the decoded items, the fourth is the host
    // and the fifth the password.
    const auto key = CloudKey::decode(QStringLiteral("  ") + base64(QStringLiteral("u1 x y cloud.example.com 密码")));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->host(), QStringLiteral("cloud.example.com"));
    EXPECT_EQ(key->password(), QStringLiteral("密码"));

    // A key with only four items, text that is not base64, and an empty string all give no key.
    EXPECT_FALSE(CloudKey::decode(base64(QStringLiteral("u1 x y cloud.example.com"))).has_value());
    EXPECT_FALSE(CloudKey::decode(QStringLiteral("not base64 !")).has_value());
    EXPECT_FALSE(CloudKey::decode(QString()).has_value());
}

// An unusable cloud key fails before any service or database is contacted.
TEST(CloudKey, AShortKeyFailsBeforeAnythingIsContacted) {
    serverTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SessionState session;
    session.setAppPath(dir.path());
    session.DBType = kDBTypeCloud;
    // A key with four items, one short of the host-and-password form.
    ASSERT_TRUE(SysSetIni::writeValue(session.sysSetPath(), QStringLiteral("Servercfg"), QStringLiteral("UKEY"),
                                      base64(QStringLiteral("u1 x y 127.0.0.1"))));
    // One listener takes both ports. The wait at the end shows nobody connected to it at all.
    QTcpServer listener;  // plays the companion service and the database server
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    ServerPorts ports;
    ports.companion = listener.serverPort();
    ports.cloudDatabase = QString::number(listener.serverPort());

    ScriptedPrompter prompts;
    ScopedPrompter scope(prompts);
    AccountSetRegistry registry(session, ports);
    // Opening the registry stops with a single warning and asks for the cloud configuration. The
    // key read from the settings file is still stored in the session.
    EXPECT_EQ(registry.open(), AccountSetRegistry::OpenResult::FailedShowYunConfig);
    EXPECT_EQ(prompts.transcript(),
              QStringList{QStringLiteral("系统警告: 连接到远程服务器失败。云端密钥无效，请在云端服务器配置中重新设置。")});
    EXPECT_EQ(session.CloudKey, base64(QStringLiteral("u1 x y 127.0.0.1")));

    prompts.clear();
    session.CurDBName = QStringLiteral("账套");
    Tdm dm(session);
    dm.setServerPorts(ports);
    // The data module reaches the same verdict for the same key. The transcript differs only in
    // its leading label, and the message comes as an error.
    EXPECT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::EndAfterYunConfig);
    EXPECT_EQ(prompts.transcript(),
              QStringList{QStringLiteral("错误提示: 连接到远程服务器失败。云端密钥无效，请在云端服务器配置中重新设置。")});
    EXPECT_FALSE(listener.waitForNewConnection(200));

    // With DBType set to 4, connectByKind is expected to throw ConnectionFailure.
    session.DBType = 4;
    EXPECT_THROW(dm.connectByKind(), ConnectionFailure);
}

// One private Firebird server for the suite, with two data folders: one served to the network kind,
// one to the cloud kind, each by its own companion service.
class ServerKinds : public ::testing::Test {
protected:
    // One server serves the whole suite. Each step runs only if setupError_ is still empty, and
    // SetUp fails every test with that first error instead of running against a half-built server.
    static void SetUpTestSuite() {
        serverTestApp();
        // The server turns the UTF-8 names of account-set files into its own character set: like
        // an installed server it needs a UTF-8 locale for Chinese names.
        qputenv("LC_ALL", "C.UTF-8");
        root_ = new QTemporaryDir;
        server_ = new FirebirdTestServer;
        if (!server_->start()) {
            setupError_ = server_->error();
            return;
        }
        // The backup folder is passed to both companion services, and the data folders feed the
        // network and cloud kinds.
        for (const char* d : {"net", "cloud", "backup"}) QDir(server_->dataDir()).mkpath(QString::fromLatin1(d));
        setupError_ = prepareNetworkFolder();
        if (setupError_.isEmpty()) setupError_ = prepareCloudFolder();
        if (setupError_.isEmpty()) {
            netCompanion_ = startCompanion(netDir(), QStringLiteral("net.log"));
            cloudCompanion_ = startCompanion(cloudDir(), QStringLiteral("cloud.log"));
        }
    }

    // Companions go first, then the server they serve. root_ goes last, because it holds the
    // companions' logs and work folder.
    static void TearDownTestSuite() {
        delete netCompanion_;
        delete cloudCompanion_;
        delete server_;
        delete root_;
        netCompanion_ = cloudCompanion_ = nullptr;
        server_ = nullptr;
        root_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(setupError_.isEmpty()) << setupError_.toStdString();
        ASSERT_TRUE(netCompanion_ && cloudCompanion_);
        ASSERT_TRUE(appDir_.isValid());
        session_.setAppPath(appDir_.path());
    }

    static QString netDir() { return server_->dataDir() + QStringLiteral("/net"); }
    static QString cloudDir() { return server_->dataDir() + QStringLiteral("/cloud"); }
    // The first item is quoted because it contains a space. The fourth item is the local host, and
    // the fifth is the server password. The cloud registry rows store these same strings as UKEY,
    // so lookups by key match them.
    static QString cloudKey() { return base64(QStringLiteral("\"客户 甲\" 2 3 127.0.0.1 ") + server_->password()); }
    // A second customer's key with the same host and password, used to show that each key sees
    // only its own account set.
    static QString otherCloudKey() { return base64(QStringLiteral("乙 2 3 127.0.0.1 ") + server_->password()); }

    static fb::ConnectParams remote(const QString& file) {
        fb::ConnectParams p;
        p.database = server_->remotePath(file);
        p.password = server_->password();
        return p;
    }

    // Copies the template database as the account set and the registry next to it. The account set
    // is then registered with its password and note through the server, not through the file
    // directly.
    static QString prepareNetworkFolder() {
        QString error = template_copy::copyDatabase(template_copy::templatePath(), netDir() + QStringLiteral("/网络账套.FDB"));
        if (error.isEmpty())
            error = template_copy::copyDatabase(template_copy::registryPath(), netDir() + QStringLiteral("/Mutildb.FDB"));
        if (!error.isEmpty()) return error;
        try {
            fb::Connection reg(remote(netDir() + QStringLiteral("/Mutildb.FDB")));
            reg.execute(QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBPWD, DBNOTE) VALUES ('网络账套', '946', '总店')"));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // The cloud registry is built from the cloud registry schema files rather than copied. Two
    // customers, IID 1 and 2, each get one account set whose UID points at them.
    static QString prepareCloudFolder() {
        QString error = template_copy::copyDatabase(template_copy::templatePath(), cloudDir() + QStringLiteral("/云账套.FDB"));
        if (!error.isEmpty()) return error;
        try {
            const QString registry = server_->remotePath(cloudDir() + QStringLiteral("/Mutildb.FDB"));
            SchemaBuilder::build(registry,
                                 SchemaBuilder::schemaFiles(SchemaBuilder::Kind::CloudRegistry, template_copy::schemaDir()),
                                 server_->user(), server_->password());
            fb::Connection reg(remote(cloudDir() + QStringLiteral("/Mutildb.FDB")));
            reg.execute(QStringLiteral("INSERT INTO ZLCUSTOM (IID, UKEY, UNAME) VALUES (1, :k, '甲')"), {{QStringLiteral("k"), cloudKey()}});
            reg.execute(QStringLiteral("INSERT INTO ZLCUSTOM (IID, UKEY, UNAME) VALUES (2, :k, '乙')"), {{QStringLiteral("k"), otherCloudKey()}});
            reg.execute(QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBPWD, UID) VALUES ('云账套', '946', 1)"));
            reg.execute(QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBPWD, UID) VALUES ('别人的账套', '946', 2)"));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // On failure, this records the error in setupError_ and returns nullptr, which SetUp then
    // refuses.
    static CompanionProcess* startCompanion(const QString& dataDir, const QString& log) {
        auto* p = new CompanionProcess(root_->filePath(log));
        if (!p->start({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--backup-dir"), server_->dataDir() + QStringLiteral("/backup"),
                       QStringLiteral("--work-dir"), root_->path()})) {
            setupError_ = p->error();
            delete p;
            return nullptr;
        }
        return p;
    }

    // ServerIP is padded with spaces so the reader must trim it. The password is stored in its
    // encoded form, as the program writes it.
    void writeNetworkSettings(const QString& password) {
        for (const auto& [section, key, value] :
             {std::tuple{"SysSet", "DBType", QStringLiteral("929")}, std::tuple{"Servercfg", "ServerIP", QStringLiteral(" 127.0.0.1 ")},
              std::tuple{"Servercfg", "ServerPort", QString::number(server_->port())},
              std::tuple{"Servercfg", "LoginNetName", QStringLiteral("SYSDBA")},
              std::tuple{"Servercfg", "PWD", SysOptions::encodePassword(password)}})
            ASSERT_TRUE(SysSetIni::writeValue(session_.sysSetPath(), QString::fromLatin1(section), QString::fromLatin1(key), value));
        session_.DBType = kDBTypeNetwork;
    }

    // A five-second wait for the companion service keeps a hung service from stalling the suite.
    ServerPorts netPorts() const {
        ServerPorts p;
        p.companion = netCompanion_->port();
        p.companionTimeoutMs = 5000;
        return p;
    }
    ServerPorts cloudPorts() const {
        ServerPorts p;
        p.companion = cloudCompanion_->port();
        // The cloud keys name the local host, so the database port is the private server's.
        p.cloudDatabase = QString::number(server_->port());
        p.companionTimeoutMs = 5000;
        return p;
    }

    // The form in which serverDir and ServerDir report a folder: canonical and ending in a slash.
    static QString canonicalWithSlash(const QString& dir) { return QFileInfo(dir).canonicalFilePath() + QLatin1Char('/'); }

    static inline QTemporaryDir* root_ = nullptr;
    static inline FirebirdTestServer* server_ = nullptr;
    static inline CompanionProcess* netCompanion_ = nullptr;
    static inline CompanionProcess* cloudCompanion_ = nullptr;
    static inline QString setupError_;

    // Each test gets a fresh app folder, so a settings file written by one test never reaches the
    // next.
    QTemporaryDir appDir_;
    SessionState session_;
    ScriptedPrompter prompts_;
    // Declared after prompts_ so it is built after and destroyed before the prompter it installs.
    ScopedPrompter scope_{prompts_};
};

TEST_F(ServerKinds, NetworkRegistryAndAccountSetOpenThroughTheCompanionsDataFolder) {
    writeNetworkSettings(server_->password());
    AccountSetRegistry registry(session_, netPorts());
    ASSERT_EQ(registry.open(), AccountSetRegistry::OpenResult::Opened) << prompts_.transcript().join('|').toStdString();
    // Management of the registry is not allowed, and serverDir is the companion's data folder, not
    // a local path.
    EXPECT_FALSE(registry.managementAllowed());
    EXPECT_EQ(registry.serverDir(), canonicalWithSlash(netDir()));
    ASSERT_TRUE(registry.LoadMultiDB());
    ASSERT_EQ(registry.rowCount(), 1);
    EXPECT_EQ(registry.entry(0).note, QStringLiteral("总店"));
    // The server's registry belongs to the server's own tools too: its rows stay as they are.
    EXPECT_EQ(registry.entry(0).password, QStringLiteral("946"));
    ASSERT_TRUE(registry.enter(0));
    EXPECT_EQ(session_.CurDBName, QStringLiteral("网络账套"));
    EXPECT_EQ(session_.ServerDir, canonicalWithSlash(netDir()));

    Tdm dm(session_);
    dm.setServerPorts(netPorts());
    // The data module takes over the registry's connection. After creation that connection is
    // closed, as checked below.
    dm.adoptRegistryConnection(registry.releaseConnection());
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready) << prompts_.transcript().join('|').toStdString();
    EXPECT_EQ(dm.connection().params().database,
              QStringLiteral("127.0.0.1/%1:").arg(server_->port()) + canonicalWithSlash(netDir()) + QStringLiteral("网络账套.FDB"));
    EXPECT_FALSE(dm.registryConnection().isOpen());

    // Off line after 90 idle seconds: the server holds no attachment of ours until the next statement.
    dm.execute(QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('网络仓')"));
    // The monitor's own attachment is excluded, and so are system attachments, so the count is the
    // data module's attachments only.
    fb::Connection monitor(remote(netDir() + QStringLiteral("/网络账套.FDB")));
    const QString others = QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                          "AND MON$SYSTEM_FLAG = 0");
    EXPECT_EQ(monitor.query(others).value(0, 0).toInt(), 1);
    // The timer handler is called kOfflineAfterSeconds times, once per idle second. The count then
    // drops to zero, and the next query reattaches, bringing it back to one.
    for (int i = 0; i < Tdm::kOfflineAfterSeconds; ++i) dm.conOfflineTimerTimer();
    EXPECT_EQ(monitor.query(others).value(0, 0).toInt(), 0);
    EXPECT_TRUE(dm.HaveValue(QStringLiteral("ZLCKINFO"), QStringLiteral("CKNAME"), QStringLiteral("网络仓")));
    EXPECT_EQ(monitor.query(others).value(0, 0).toInt(), 1);
    EXPECT_TRUE(prompts_.callsOf(Kind::Error).isEmpty());
}

TEST_F(ServerKinds, NetworkFailuresEndInTheRemoteServerMessage) {
    // A wrong database password.
    writeNetworkSettings(QStringLiteral("wrong-password"));
    {
        AccountSetRegistry registry(session_, netPorts());
        EXPECT_EQ(registry.open(), AccountSetRegistry::OpenResult::FailedShowNetConfig);
        ASSERT_EQ(prompts_.calls().size(), 1);
        EXPECT_EQ(prompts_.calls()[0].kind, Kind::Warning);
        EXPECT_TRUE(prompts_.calls()[0].text.startsWith(QStringLiteral("连接到远程服务器失败。"))) << prompts_.calls()[0].text.toStdString();
        // The message must carry more than the fixed prefix, so the server's own failure text is
        // appended.
        EXPECT_GT(prompts_.calls()[0].text.size(), QStringLiteral("连接到远程服务器失败。").size());
    }
    prompts_.clear();
    session_.CurDBName = QStringLiteral("网络账套");
    // CurDBName and ServerDir are set by hand because no registry was opened to enter an account
    // set.
    session_.ServerDir = canonicalWithSlash(netDir());
    {
        Tdm dm(session_);
        dm.setServerPorts(netPorts());
        EXPECT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::EndAfterNetConfig);
        ASSERT_EQ(prompts_.calls().size(), 1);
        EXPECT_EQ(prompts_.calls()[0].kind, Kind::Error);
        EXPECT_TRUE(prompts_.calls()[0].text.startsWith(QStringLiteral("连接到远程服务器失败。")));
    }

    // No companion service where it should be.
    writeNetworkSettings(server_->password());
    // Listening and then closing yields a port on which nothing answers.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    ServerPorts nowhere = netPorts();
    nowhere.companion = closed.serverPort();
    closed.close();
    prompts_.clear();
    AccountSetRegistry registry(session_, nowhere);
    EXPECT_EQ(registry.open(), AccountSetRegistry::OpenResult::FailedShowNetConfig);
    ASSERT_EQ(prompts_.calls().size(), 1);
    EXPECT_TRUE(prompts_.calls()[0].text.startsWith(QStringLiteral("连接到远程服务器失败。"))) << prompts_.calls()[0].text.toStdString();
    EXPECT_FALSE(registry.isOpen());
}

TEST_F(ServerKinds, CloudRegistryListsOnlyTheKeysAccountSetsAndOpensThem) {
    ASSERT_TRUE(SysSetIni::writeValue(session_.sysSetPath(), QStringLiteral("SysSet"), QStringLiteral("DBType"), QStringLiteral("912")));
    ASSERT_TRUE(SysSetIni::writeValue(session_.sysSetPath(), QStringLiteral("Servercfg"), QStringLiteral("UKEY"), cloudKey()));
    session_.DBType = kDBTypeCloud;
    AccountSetRegistry registry(session_, cloudPorts());
    ASSERT_EQ(registry.open(), AccountSetRegistry::OpenResult::Opened) << prompts_.transcript().join('|').toStdString();
    EXPECT_EQ(session_.CloudKey, cloudKey());
    EXPECT_FALSE(registry.managementAllowed());
    ASSERT_TRUE(registry.LoadMultiDB());
    ASSERT_EQ(registry.rowCount(), 1);
    EXPECT_EQ(registry.entry(0).name, QStringLiteral("云账套"));
    ASSERT_TRUE(registry.enter(0));
    EXPECT_EQ(session_.ServerDir, canonicalWithSlash(cloudDir()));

    Tdm dm(session_);
    dm.setServerPorts(cloudPorts());
    dm.adoptRegistryConnection(registry.releaseConnection());
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready) << prompts_.transcript().join('|').toStdString();
    dm.setClock([] { return QDateTime(QDate(2025, 5, 6), QTime(9, 0)); });
    // The pinned clock fixes the date part of the bill code. The sequence starts at 00001 in a
    // fresh account set.
    EXPECT_EQ(dm.nextCode(CodeKind::IssueBill), QStringLiteral("CK.20250506-00001"));

    // Another customer's key sees only its own account set.
    ASSERT_TRUE(SysSetIni::writeValue(session_.sysSetPath(), QStringLiteral("Servercfg"), QStringLiteral("UKEY"), otherCloudKey()));
    AccountSetRegistry other(session_, cloudPorts());
    ASSERT_EQ(other.open(), AccountSetRegistry::OpenResult::Opened);
    EXPECT_EQ(session_.CloudKey, otherCloudKey());
    ASSERT_TRUE(other.LoadMultiDB());
    ASSERT_EQ(other.rowCount(), 1);
    EXPECT_EQ(other.entry(0).name, QStringLiteral("别人的账套"));
}

}  // namespace
