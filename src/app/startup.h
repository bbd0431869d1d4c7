#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

#include "data/connection_kinds.h"

class AccountSetRegistry;
class IdleInputFilter;
class QDialog;
class QMainWindow;
class SingleInstanceGuard;
class Tdm;
class TerminationSignals;
class TfrmMain;
struct SessionState;

// The start of the program, step by step on the user-interface thread: single-instance guard,
// fixed locale and look, screen check, AppPath (the data folder), connection kind, the account-set
// page, the data module with its connection and options, the operator login, then the main window
// with its home page. start() runs everything up to the main window; the caller then runs the event
// loop. Every step that ends the program has shown its message before start() returns.
// From the account-set page on, SIGTERM, SIGINT and SIGHUP end the program without questions: open
// windows close unsaved, and the data module rolls back what is open and detaches as it goes.
class Startup {
public:
    enum class Outcome {
        AlreadyRunning,   // another copy holds the guard ("应用程序已经运行。 ")
        NoDataFolder,     // the user's data folder could not be laid out (the reason was shown)
        NoAccountSet,     // the account-set page closed without a choice, or could not open
        NoConnection,     // the data module could not connect or load the options
        NoLogin,          // the login page closed without a login ("退 出(&C)")
        Running,          // the main window is shown
    };

    explicit Startup(SessionState& session);
    virtual ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    Outcome start();
    // start(), then the event loop until the main window closes; the process exit code.
    int run();
    // The event loop after start() reached the main window, until the main window closes or a
    // termination signal ends the program; the process exit code.
    int runEventLoop();

    // ---- settings a test changes before start() ----
    // Folder of the single-instance lock (default: the user's runtime folder).
    void setGuardDir(const QString& dir) { guardDir_ = dir; }
    // AppPath (default: the program's data folder, DataHome).
    void setAppFolder(const QString& folder) { appFolder_ = folder; }
    void setServerPorts(const ServerPorts& ports) { ports_ = ports; }

    // ---- what start() leaves behind ----
    Tdm* dataModule() const { return tdm_.get(); }
    TfrmMain* mainWindow() const { return mainWindow_.get(); }
    SingleInstanceGuard* guard() const { return guard_.get(); }

    static QString alreadyRunningText();  // "应用程序已经运行。 " (with the trailing blank)

protected:
    // Seams: the size of the screen the program starts on, and how a modal window is run.
    virtual QSize screenSize() const;
    // Runs the account-set page, the server settings dialogs of a failed connection and the login.
    virtual int runModal(QDialog& dialog);
    // Starts a new copy of the program (restart); false when it could not be started.
    virtual bool startNewCopy(const QString& program, const QStringList& arguments);

    // The account-set registry while the account-set page runs.
    AccountSetRegistry* registry() const { return registry_.get(); }

    // Restart ("重启软件", after the exit dialog): lets the account set go, releases the guard so that
    // the new copy does not find this one running, starts the new copy and ends the event loop.
    void restartProgram();

private:
    bool acquireGuard();
    bool locateAppPath();
    void checkScreen();
    void readConnectionKind();
    bool chooseAccountSet();
    bool createDataModule();
    bool login();
    void showMainWindow();
    void watchTerminationSignals();
    void endOnSignal();

    SessionState& session_;
    QString guardDir_;
    QString appFolder_;
    ServerPorts ports_;
    std::unique_ptr<SingleInstanceGuard> guard_;
    std::unique_ptr<AccountSetRegistry> registry_;
    std::unique_ptr<Tdm> tdm_;
    std::unique_ptr<IdleInputFilter> idleFilter_;
    std::unique_ptr<TfrmMain> mainWindow_;
    std::unique_ptr<TerminationSignals> terminationSignals_;
    bool endedBySignal_ = false;
};
