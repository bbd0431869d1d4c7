#include "app/startup.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QScreen>

#include "access/login_page.h"
#include "app/idle_input_filter.h"
#include "app/main_window.h"
#include "app/select_db_page.h"
#include "app/single_instance_guard.h"
#include "app/startup_environment.h"
#include "app/termination_signals.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "core/sysset_ini.h"
#include "data/account_set_registry.h"
#include "data/data_module.h"
#include "data/fb/call_deadline.h"
#include "settings/net_config_dialog.h"
#include "settings/rules/server_config.h"
#include "settings/yun_config_dialog.h"

Startup::Startup(SessionState& session) : session_(session) {}

Startup::~Startup() {
    // The main window and the input hook go before the data module they use; closing the data
    // module rolls back its open transactions and detaches.
    mainWindow_.reset();
    idleFilter_.reset();
    tdm_.reset();
    registry_.reset();
    guard_.reset();
}

QString Startup::alreadyRunningText() { return QStringLiteral("应用程序已经运行。 "); }

Startup::Outcome Startup::start() {
    if (!acquireGuard()) return Outcome::AlreadyRunning;

    startup_environment::applyApplicationLook();
    startup_environment::installQtTranslations();
    startup_environment::applyFixedLocale();
    checkScreen();

    if (!locateAppPath()) return Outcome::NoDataFolder;
    readConnectionKind();

    if (!chooseAccountSet()) return Outcome::NoAccountSet;
    if (!createDataModule()) return Outcome::NoConnection;
    if (!login()) return Outcome::NoLogin;
    showMainWindow();
    return Outcome::Running;
}

int Startup::run() {
    const Outcome outcome = start();
    if (outcome != Outcome::Running) return 0;
    return runEventLoop();
}

int Startup::runEventLoop() {
    // A signal handled inside a window of the start-up already asked every event loop to end, but
    // exec() would start afresh.
    if (endedBySignal_) return 0;
    return QApplication::exec();
}

void Startup::watchTerminationSignals() {
    if (terminationSignals_) return;
    terminationSignals_ = std::make_unique<TerminationSignals>();
    if (!terminationSignals_->install()) {
        terminationSignals_.reset();
        return;
    }
    QObject::connect(terminationSignals_.get(), &TerminationSignals::received, terminationSignals_.get(),
                     [this](int) { endOnSignal(); });
}

void Startup::endOnSignal() {
    if (endedBySignal_) return;
    endedBySignal_ = true;
    // Nobody is there to answer any more: from now on every question answers itself "no" or
    // "cancel", so the code behind a closed window cannot wait for a click.
    setPrompter(nullptr);
    // Open dialogs (bill editors, pickers, the account-set and login pages) close unsaved. The
    // QDialog implementation is called directly: an editor's own reject() would ask first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible()) dialog->QDialog::done(QDialog::Rejected);
    }
    if (mainWindow_) mainWindow_->endWithoutQuestions();
    // Ends the nested event loops of the dialogs and the main loop; the data module is closed
    // when the start-up object goes.
    QCoreApplication::exit(0);
}

bool Startup::acquireGuard() {
    guard_ = std::make_unique<SingleInstanceGuard>(SingleInstanceGuard::DefaultName, guardDir_);
    if (guard_->tryAcquire()) return true;
    if (guard_->heldElsewhere()) {
        ShowInfo(alreadyRunningText());
        return false;
    }
    // The lock cannot be made at all (no writable runtime folder): starting unguarded is better
    // than not starting.
    return true;
}

bool Startup::locateAppPath() {
    if (!appFolder_.isEmpty()) {
        session_.setAppPath(appFolder_);
        return true;
    }
    QString error;
    if (session_.setAppPathOfThisProgram(&error)) return true;
    ShowError(QStringLiteral("无法准备数据目录，程序将退出。\n") + error);
    return false;
}

QSize Startup::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void Startup::checkScreen() {
    const QSize size = screenSize();
    if (size.isValid() && startup_environment::screenTooSmall(size))
        ShowInfo(startup_environment::resolutionWarningText());
}

void Startup::readConnectionKind() {
    session_.DBType = kDBTypeStandalone;
    const SysSetIni ini(session_.sysSetPath());
    if (ini.hasSection(QStringLiteral("SysSet")))
        session_.DBType = ini.readInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), kDBTypeStandalone);
    // Every call to a database server, from the registry on, waits at most this long.
    const int serverWait = SysOptions::load(ini, session_.AppPath).ServerWaitSeconds;
    fb::setServerCallDeadline(std::chrono::seconds(serverWait));
}

int Startup::runModal(QDialog& dialog) { return dialog.exec(); }

bool Startup::chooseAccountSet() {
    registry_ = std::make_unique<AccountSetRegistry>(session_, ports_);
    TfrmSelectDB page(*registry_, session_);
    if (!page.FormCreate()) {
        registry_->close();
        return false;
    }
    // The registry is attached now, so the engine's own signal handlers are in place to replace.
    watchTerminationSignals();
    runModal(page);
    if (!page.CanLogin()) {
        registry_->close();
        return false;
    }
    return true;
}

bool Startup::createDataModule() {
    tdm_ = std::make_unique<Tdm>(session_);
    tdm_->setServerPorts(ports_);
    tdm_->adoptRegistryConnection(registry_->releaseConnection());

    Tdm::CreateResult result = Tdm::CreateResult::EndProgram;
    try {
        result = tdm_->DataModuleCreate();
    } catch (const std::exception& e) {
        // A database error while loading the options ends the start with its text.
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    switch (result) {
    case Tdm::CreateResult::Ready: break;
    case Tdm::CreateResult::EndProgram: return false;
    case Tdm::CreateResult::EndAfterNetConfig: {
        TfrmNetConfig dialog(session_.sysSetPath());
        runModal(dialog);
        return false;
    }
    case Tdm::CreateResult::EndAfterYunConfig: {
        TfrmYunConfig dialog(session_.sysSetPath());
        runModal(dialog);
        return false;
    }
    }
    // The settings file (new on a first start) holds server passwords.
    server_config::restrictToOwner(session_.sysSetPath());

    idleFilter_ = std::make_unique<IdleInputFilter>([dm = tdm_.get()] { dm->noteUserInput(); });
    idleFilter_->install();
    tdm_->startOfflineTimer();
    return true;
}

bool Startup::login() {
    // The login page asks, after an empty password, whether to set one now.
    TfrmLogin page(*tdm_);
    runModal(page);
    return page.CanLogin();
}

void Startup::showMainWindow() {
    mainWindow_ = std::make_unique<TfrmMain>(session_, tdm_.get());
    QObject::connect(mainWindow_.get(), &TfrmMain::restartRequested, mainWindow_.get(), [this] { restartProgram(); });
    mainWindow_->showMaximized();
}

bool Startup::startNewCopy(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

void Startup::restartProgram() {
    if (tdm_) tdm_->disconnect();
    if (guard_) guard_->release();
    if (!startNewCopy(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1)))
        ShowError(QStringLiteral("重新启动软件失败，请手动启动本软件。"));
    QCoreApplication::quit();
}
