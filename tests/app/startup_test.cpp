#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

#include "app/add_db_dialog.h"
#include "app/select_db_page.h"
#include "app/single_instance_guard.h"
#include "app/startup.h"
#include "app_test_support.h"
#include "core/scripted_prompter.h"
#include "core/sysset_ini.h"
#include "data/data_module.h"
#include "framework/widget_test_support.h"

namespace {

// The start-up with a chosen screen size and the account-set page driven by the test instead
// of by a user.
class TestStartup : public Startup {
public:
    TestStartup(SessionState& session, QSize screen) : Startup(session), screen_(screen) {}

    std::function<void(TfrmSelectDB&)> onSelectDB;
    int modalRuns = 0;

protected:
    QSize screenSize() const override { return screen_; }
    int runModal(QDialog& dialog) override {
        ++modalRuns;
        if (auto* page = qobject_cast<TfrmSelectDB*>(&dialog); page && onSelectDB) {
            page->show();
            onSelectDB(*page);
            if (page->isVisible()) page->reject();
            return page->result();
        }
        dialog.reject();
        return QDialog::Rejected;
    }

private:
    QSize screen_;
};

// On the account-set page: create the account set "demo" and enter it.
void createAndEnter(TfrmSelectDB& page) {
    whenModal<TfrmAddDB>([](TfrmAddDB* dlg) {
        dlg->edtName->setText("demo");
        dlg->btnYes->click();
    });
    page.btnNew->click();
    page.selectRow(0);
    page.btnIn->click();
}

class StartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { widgetTestApp(); }
    void SetUp() override { ASSERT_TRUE(install.isValid()) << install.error().toStdString(); }

    std::unique_ptr<TestStartup> makeStartup(QSize screen = QSize(1280, 1024)) {
        auto startup = std::make_unique<TestStartup>(session, screen);
        startup->setGuardDir(guardDir.path());
        startup->setAppFolder(install.appPath());
        return startup;
    }

    QTemporaryDir guardDir;
    FreshInstallation install;
    SessionState session;
    ScriptedPrompter prompts;
    ScopedPrompter installed{prompts};
};

TEST_F(StartupTest, ASecondCopyOnlySaysThatTheProgramRuns) {
    SingleInstanceGuard running(SingleInstanceGuard::DefaultName, guardDir.path());
    ASSERT_TRUE(running.tryAcquire());

    auto startup = makeStartup();
    EXPECT_EQ(startup->start(), Startup::Outcome::AlreadyRunning);
    EXPECT_EQ(prompts.transcript(), QStringList{"友情提示: 应用程序已经运行。 "});
    EXPECT_EQ(startup->modalRuns, 0);
    EXPECT_TRUE(running.isHeld());
    EXPECT_TRUE(session.AppPath.isEmpty());
}

TEST_F(StartupTest, WithoutSysSetSectionTheProgramStartsStandalone) {
    struct Case {
        const char* name;
        QByteArray sysSet;  // empty: no file
    };
    const Case cases[] = {
        {"no SysSet.ini", QByteArray()},
        {"no [SysSet] section", "[Servercfg]\nServerIP=10.1.1.1\n[Other]\nDBType=929\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstallation fresh;
        ASSERT_TRUE(fresh.isValid());
        if (!c.sysSet.isEmpty()) fresh.writeSysSet(c.sysSet);
        session = SessionState();
        prompts.clear();

        auto startup = makeStartup();
        startup->setAppFolder(fresh.appPath());
        bool buttonsShown = false;
        startup->onSelectDB = [&buttonsShown](TfrmSelectDB& page) {
            buttonsShown = !page.btnNew->isHidden() && !page.btnDel->isHidden() && !page.btnMod->isHidden();
            createAndEnter(page);
        };
        ASSERT_EQ(startup->start(), Startup::Outcome::Running) << prompts.transcript().join("\n").toStdString();

        EXPECT_EQ(session.DBType, kDBTypeStandalone);
        EXPECT_TRUE(buttonsShown);
        EXPECT_EQ(session.AppPath, fresh.appPath());
        EXPECT_EQ(session.CurDBName, "demo");
        ASSERT_NE(startup->dataModule(), nullptr);
        EXPECT_TRUE(startup->dataModule()->isConnected());
        EXPECT_EQ(Tdm::instance(), startup->dataModule());

        // The settings file now exists, readable by its owner only.
        ASSERT_TRUE(QFile::exists(fresh.sysSetPath()));
        EXPECT_EQ(QFile::permissions(fresh.sysSetPath()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                             QFile::WriteOther),
                  QFile::Permissions());
        if (c.sysSet.isEmpty()) {
            EXPECT_EQ(SysSetIni(fresh.sysSetPath()).readString("FloatSet", "CountSet", "?"), "0.");
            EXPECT_EQ(session.CountSet, "0.");
        } else {
            EXPECT_EQ(SysSetIni(fresh.sysSetPath()).readString("Servercfg", "ServerIP", "?"), "10.1.1.1");
        }

        QMainWindow* main = startup->mainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->windowTitle(), "Ximo出入库管理软件");
        auto* accountSet = main->findChild<QLabel*>("lbAccountSet");
        ASSERT_NE(accountSet, nullptr);
        EXPECT_TRUE(accountSet->text().contains("demo"));
    }
}

TEST_F(StartupTest, KeyPressesAndMouseMovesRestartTheIdleCount) {
    auto startup = makeStartup();
    startup->onSelectDB = createAndEnter;
    ASSERT_EQ(startup->start(), Startup::Outcome::Running);
    Tdm* dm = startup->dataModule();
    QWidget* target = startup->mainWindow()->centralWidget();

    const auto idleFor = [dm](int seconds) {
        for (int i = 0; i < seconds; ++i) dm->conOfflineTimerTimer();
    };
    idleFor(5);
    EXPECT_EQ(dm->FAppNoOps(), 5);
    pressKey(target, Qt::Key_A);
    EXPECT_EQ(dm->FAppNoOps(), 0);

    idleFor(3);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    EXPECT_EQ(dm->FAppNoOps(), 0);

    // Other events are no input.
    idleFor(2);
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(target, &paint);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    EXPECT_EQ(dm->FAppNoOps(), 2);
}

TEST_F(StartupTest, ClosingTheAccountSetPageWithoutAChoiceEndsTheStart) {
    auto startup = makeStartup();
    startup->onSelectDB = [](TfrmSelectDB& page) { page.reject(); };
    EXPECT_EQ(startup->start(), Startup::Outcome::NoAccountSet);
    EXPECT_EQ(startup->dataModule(), nullptr);
    EXPECT_EQ(startup->mainWindow(), nullptr);
    EXPECT_EQ(startup->modalRuns, 1);
}

TEST_F(StartupTest, ASmallScreenIsMentionedAndTheStartGoesOn) {
    struct Case {
        QSize screen;
        bool warned;
    };
    const Case cases[] = {{{1024, 768}, false}, {{1023, 768}, true}, {{1024, 767}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        prompts.clear();
        auto startup = makeStartup(c.screen);
        startup->onSelectDB = [](TfrmSelectDB& page) { page.reject(); };
        EXPECT_EQ(startup->start(), Startup::Outcome::NoAccountSet);
        EXPECT_EQ(startup->modalRuns, 1);  // the account-set page came all the same
        EXPECT_EQ(prompts.hasText("您的显示器分辨率较小,为了软件显示效果更佳，建议使用高于该分辨率的显示器"), c.warned);
    }
}

TEST_F(StartupTest, AnAccountSetWhoseFileIsGoneEndsTheStartWithTheDataModulesMessage) {
    auto startup = makeStartup();
    startup->onSelectDB = [this](TfrmSelectDB& page) {
        whenModal<TfrmAddDB>([](TfrmAddDB* dlg) {
            dlg->edtName->setText("gone");
            dlg->btnYes->click();
        });
        page.btnNew->click();
        QFile::remove(install.dataDir() + "gone.FDB");
        page.selectRow(0);
        page.btnIn->click();
    };
    prompts.clear();
    EXPECT_EQ(startup->start(), Startup::Outcome::NoConnection);
    EXPECT_EQ(prompts.calls().last().kind, ScriptedPrompter::Kind::Error);
    EXPECT_EQ(prompts.calls().last().text, "账套文件不存在，不能启动应用程序！");
    EXPECT_EQ(startup->mainWindow(), nullptr);
}

TEST_F(StartupTest, AnUnreachableNetworkServerOffersItsSettingsAndEnds) {
    install.writeSysSet("[SysSet]\nDBType=929\n");
    auto startup = makeStartup();
    startup->setServerPorts(unreachablePorts());
    QString settingsTitle;
    whenModal<TfrmBase>([&settingsTitle](TfrmBase* dlg) {
        settingsTitle = dlg->windowTitle();
        dlg->reject();
    });
    EXPECT_EQ(startup->start(), Startup::Outcome::NoAccountSet);
    EXPECT_EQ(session.DBType, kDBTypeNetwork);
    EXPECT_EQ(settingsTitle, "服务器配置程序");
    EXPECT_EQ(startup->modalRuns, 0);  // the account-set page was never shown
}

}  // namespace
