#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "app/close_dialog.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class Tdm;
class TfrmUI;
struct SessionState;

// The main window: the main menu, the strip of page tabs MainPage above the open page, and the
// status bar sbMain. Every page opens through ShowMPIForm and at most once; closing a page
// removes its tab through CloseMPISheet. Leaving the program goes through the exit dialog.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // dm may be null (a window without a database): rights are then not applied and the pages
    // that need the database open as placeholders.
    TfrmMain(SessionState& session, Tdm* dm, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Opens the page held by `page` (creating it with `create` when the variable holds none),
    // activates its tab and shows the strip unless the home page is active. Returns the page.
    QWidget* ShowMPIForm(QPointer<QWidget>& page, const std::function<QWidget*()>& create);
    // Removes the tab at `tabIndex` and activates the tab before it; the page frees itself.
    void CloseMPISheet(int tabIndex);

    // The page a Page entry of the main menu opens (through ShowMPIForm).
    QWidget* openMenuPage(const QString& entryName);
    // The QAction of a menu entry by object name; nullptr if none.
    QAction* menuAction(const QString& name) const;
    // The action of a main-menu entry exactly as the menu runs it.
    void runMenuEntry(const QString& name);
    // Asks every page, last tab first, to close as if its window were closed ("关闭所有页面").
    void closeAllPages();
    // Asks the page of the active tab to close (double click on the strip).
    void closeActivePage();
    // Restart: the exit dialog, then a new process of the program; the old one ends.
    void restart();
    // The program ends without a user (a termination signal): the window hides without the exit
    // dialog, and its pages, unsaved ones too, go with it without asking.
    void endWithoutQuestions();

    TfrmUI* homePage() const;
    QWidget* pageOfTab(int tabIndex) const;
    int tabOfPage(const QWidget* page) const;

    QMenuBar* mainMenu = nullptr;
    QTabBar* MainPage = nullptr;
    QStackedWidget* pageStack = nullptr;
    QStatusBar* sbMain = nullptr;
    QList<QLabel*> statusPanels;

signals:
    // Emitted by restart() once the exit dialog has been answered; start-up starts the new process.
    void restartRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Seams: how a modal dialog runs, the exit backup, the first-paint windows.
    virtual int runModal(QDialog& dialog);
    virtual void exitBackup();
    virtual void firstPaint();
    // Stock warning after the first paint: the warning window when goods in use are outside their limits.
    virtual void showStockWarning();
    void showStartTip();

private:
    void buildMenu();
    void buildStatusBar();
    void applyRights();
    void openHomePage();
    void runModalEntry(const QString& name, int typeCode);
    void onTabChanged(int index);
    void onPageDestroyed(QObject* page);
    bool askToClose(QWidget* page);
    void updateStripForActive();

    SessionState& session_;
    Tdm* dm_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QPointer<QWidget>> pageVars_;  // one page variable per page, by menu entry
    QPointer<QWidget> homeVar_;
    bool firstPaintDone_ = false;
    bool exiting_ = false;
};
