/*
 * Hosts the program's pages as tabs over a stacked widget, builds the main menu from
 * main_menu::table() and dispatches every menu entry by its kind. Each tab stores its page's
 * pointer as tab data; pageOfTab and tabOfPage translate between the two, and ShowMPIForm keeps
 * one page per QPointer slot, creating it on first use. A page leaves its tab through
 * CloseMPISheet, reached from askToClose, from a dialog's finished signal or from its destroyed
 * signal. The exiting_ flag, set by the destructor, restart, endWithoutQuestions and an accepted
 * close, turns off the exit dialog and the tab bookkeeping during shutdown.
 */
#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "access/password_change_dialog.h"
#include "access/question_change_dialog.h"
#include "access/rights_enforcement.h"
#include "access/screen_lock_dialog.h"
#include "app/about_dialog.h"
#include "app/home_page.h"
#include "app/page_registry.h"
#include "app/rules/main_menu_table.h"
#include "app/rules/main_window_rules.h"
#include "app/start_tip_dialog.h"
#include "core/file_version.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "masterdata/partner_pages.h"
#include "framework/rules/error_text.h"
#include "reports/rules/stock_warning.h"
#include "reports/stock_warning_dialog.h"
#include "settings/system_commands.h"

namespace {

// Set to true on every widget hosted as a tab page.
constexpr char kTabPageProperty[] = "xmTabPage";

// Message for a menu entry that has no handler in this program.
QString notAvailableText(const QString& caption) {
    return QStringLiteral("“") + caption + QStringLiteral("”功能在此版本中尚未提供。");
}

}  // namespace

// Order matters: applyRights needs mainMenu from buildMenu, and the home page created last queries
// menu actions on its clicks.
TfrmMain::TfrmMain(SessionState& session, Tdm* dm, QWidget* parent)
    : QMainWindow(parent), session_(session), dm_(dm) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(main_window_rules::windowTitle(GetFileVersionShort(), session_.CompanyName));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainPage = new QTabBar(central);
    MainPage->setObjectName(QStringLiteral("MainPage"));
    MainPage->setFixedHeight(26);  // room for the text and the close buttons
    MainPage->setExpanding(false);
    MainPage->setDrawBase(true);
    // Each page's tab closes it as a double click on the strip closes the active page.
    MainPage->setTabsClosable(true);
    // eventFilter turns a left double click on the strip into closing the active page.
    MainPage->installEventFilter(this);
    // The strip stays hidden until updateStripForActive decides from the active tab's text.
    MainPage->hide();
    pageStack = new QStackedWidget(central);
    layout->addWidget(MainPage);
    layout->addWidget(pageStack, 1);
    setCentralWidget(central);
    connect(MainPage, &QTabBar::currentChanged, this, &TfrmMain::onTabChanged);
    // Example: tab 2 active, tab 1 closed; after the close tab 2 has become tab 1, so the active
    // page's tab is looked up again and reselected. A refused close, a deleted active page or
    // closing the active page itself leaves the selection alone.
    connect(MainPage, &QTabBar::tabCloseRequested, this, [this](int tab) {
        // Closing another page's tab leaves the page being worked on in front.
        const QPointer<QWidget> active = pageOfTab(MainPage->currentIndex());
        QWidget* closing = pageOfTab(tab);
        if (!askToClose(closing) || !active || active == closing) return;
        const int index = tabOfPage(active);
        if (index >= 0) MainPage->setCurrentIndex(index);
    });

    buildMenu();
    buildStatusBar();
    applyRights();
    openHomePage();
}

// With exiting_ set, onPageDestroyed skips tab work; with the strip disconnected, removals cannot
// call onTabChanged. Each page directly under the stack is disconnected and deleted.
TfrmMain::~TfrmMain() {
    // Pages go first, while the window they report to still exists.
    exiting_ = true;
    disconnect(MainPage, nullptr, this, nullptr);
    const QList<QWidget*> pages = pageStack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* page : pages) {
        disconnect(page, nullptr, this, nullptr);
        delete page;
    }
}

// Builds menus recursively through fill, which calls itself for submenus via the captured
// std::function. Every entry name, top menus included, is recorded in actions_ so menuAction and
// the rights code can find it; only leaf entries are connected to runMenuEntry.
void TfrmMain::buildMenu() {
    mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("MainMenu"));
    const std::function<void(QMenu*, const QList<main_menu::Entry>&)> fill =
        [this, &fill](QMenu* menu, const QList<main_menu::Entry>& entries) {
            for (const main_menu::Entry& entry : entries) {
                if (entry.separatorBefore) menu->addSeparator();
                QAction* action = nullptr;
                if (entry.kind == main_menu::EntryKind::Submenu) {
                    QMenu* sub = menu->addMenu(entry.caption);
                    sub->setObjectName(entry.name + QStringLiteral("Menu"));
                    action = sub->menuAction();
                    fill(sub, entry.children);
                } else {
                    action = menu->addAction(entry.caption);
                    const QString name = entry.name;
                    connect(action, &QAction::triggered, this, [this, name] { runMenuEntry(name); });
                }
                action->setObjectName(entry.name);
                actions_.insert(entry.name, action);
            }
        };
    for (const main_menu::TopMenu& top : main_menu::table()) {
        QMenu* menu = mainMenu->addMenu(top.caption);
        menu->setObjectName(top.name + QStringLiteral("Menu"));
        menu->menuAction()->setObjectName(top.name);
        actions_.insert(top.name, menu->menuAction());
        fill(menu, top.entries);
    }
}

// Six labelled panels with fixed widths; panels 2 and 3 start empty and are reachable through
// statusPanels.
void TfrmMain::buildStatusBar() {
    sbMain = statusBar();
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setSizeGripEnabled(false);
    const QList<int> widths = {200, 220, 220, 220, 230, 100};
    const QStringList texts = {
        main_window_rules::accountSetPanel(session_.CurDBName),
        main_window_rules::operatorPanel(session_.CurUserCode, session_.CurUserName),
        QString(),
        QString(),
        main_window_rules::versionPanel(GetFileVersion()),
        main_window_rules::editionPanel(session_.DBType),
    };
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(texts.at(i), sbMain);
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        panel->setFixedWidth(widths.at(i));
        sbMain->addWidget(panel);
        statusPanels.append(panel);
    }
}

void TfrmMain::applyRights() {
    if (dm_) MenuPop(*dm_, mainMenu);
}

// The close button's side depends on the style, so it is asked for before the button is removed
// from the home tab.
void TfrmMain::openHomePage() {
    ShowMPIForm(homeVar_, [this] { return new TfrmUI(*this, session_.iDefaultUI); });
    // The home page stays for the whole run: its tab has no close button.
    const int tab = tabOfPage(homeVar_);
    const auto side = static_cast<QTabBar::ButtonPosition>(
        MainPage->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, MainPage));
    if (QWidget* button = MainPage->tabButton(tab, side)) {
        MainPage->setTabButton(tab, side, nullptr);
        button->deleteLater();
    }
}

TfrmUI* TfrmMain::homePage() const { return qobject_cast<TfrmUI*>(homeVar_.data()); }

// The tab data holds the page pointer as an integer. An index out of range, including -1 for no
// current tab, gives nullptr.
QWidget* TfrmMain::pageOfTab(int tabIndex) const {
    if (tabIndex < 0 || tabIndex >= MainPage->count()) return nullptr;
    return reinterpret_cast<QWidget*>(MainPage->tabData(tabIndex).value<quintptr>());
}

// Linear search; -1 when the page has no tab.
int TfrmMain::tabOfPage(const QWidget* page) const {
    for (int i = 0; i < MainPage->count(); ++i)
        if (pageOfTab(i) == page) return i;
    return -1;
}

// Creates the page once per slot, or reuses it while it lives. A null from the factory returns
// nullptr without a tab. The page is embedded as a plain widget and deleted on close, which leads
// to onPageDestroyed removing its tab.
QWidget* TfrmMain::ShowMPIForm(QPointer<QWidget>& page, const std::function<QWidget*()>& create) {
    if (!page) {
        QWidget* created = create();
        if (!created) return nullptr;
        created->setWindowFlags(Qt::Widget);
        created->setAttribute(Qt::WA_DeleteOnClose);
        page = created;
        pageStack->addWidget(created);
        // Adding the first tab makes it current and emits currentChanged before the tab data is
        // set; blocking keeps onTabChanged from seeing a tab with no page.
        const QSignalBlocker block(MainPage);
        const int tab = MainPage->addTab(created->windowTitle().trimmed());
        MainPage->setTabData(tab, QVariant::fromValue(reinterpret_cast<quintptr>(created)));
        created->setProperty(kTabPageProperty, true);
        connect(created, &QObject::destroyed, this, &TfrmMain::onPageDestroyed);
        if (auto* dialog = qobject_cast<QDialog*>(created)) {
            // A page that ends itself (Esc, its own close button) leaves its tab as well.
            connect(dialog, &QDialog::finished, this, [this, created] {
                const int index = tabOfPage(created);
                if (index < 0) return;
                CloseMPISheet(index);
                created->deleteLater();
            });
        }
    }
    const int tab = tabOfPage(page);
    // setCurrentIndex emits nothing when the tab is already current (as for a first page), so
    // onTabChanged is called directly.
    if (MainPage->currentIndex() != tab) MainPage->setCurrentIndex(tab);
    else onTabChanged(tab);
    page->show();
    page->raise();
    updateStripForActive();
    return page;
}

void TfrmMain::updateStripForActive() {
    MainPage->setVisible(main_window_rules::stripVisibleFor(MainPage->tabText(MainPage->currentIndex())));
}

// Removes only the tab equal to tabIndex; an index out of range removes nothing. The removal runs
// with signals blocked, then tabToActivateAfterClose picks the next tab; a negative answer keeps
// whatever tab the removal left current. The direct onTabChanged call covers a next tab that was
// already current.
void TfrmMain::CloseMPISheet(int tabIndex) {
    for (int i = MainPage->count() - 1; i >= 0; --i) {
        if (i != tabIndex) continue;
        QWidget* page = pageOfTab(i);
        {
            const QSignalBlocker block(MainPage);
            MainPage->removeTab(i);
        }
        if (page) pageStack->removeWidget(page);
        const int next = main_window_rules::tabToActivateAfterClose(i);
        if (next >= 0) {
            MainPage->setCurrentIndex(next);
            onTabChanged(next);
        } else {
            onTabChanged(MainPage->currentIndex());
        }
        break;
    }
    // With one tab left its text decides whether the strip is shown.
    if (MainPage->count() == 1) MainPage->setVisible(main_window_rules::stripVisibleFor(MainPage->tabText(0)));
}

void TfrmMain::onTabChanged(int index) {
    QWidget* page = pageOfTab(index);
    if (!page) return;
    pageStack->setCurrentWidget(page);
    page->show();
    page->setFocus();
}

// The object is mid-destruction, so its pointer is only compared with the tab data, never used.
void TfrmMain::onPageDestroyed(QObject* page) {
    if (exiting_) return;
    const int index = tabOfPage(static_cast<QWidget*>(page));
    if (index >= 0) CloseMPISheet(index);
}

// Returns false when the page refuses to close. The guard covers a page deleted during close(); a
// page still alive has its tab removed here.
bool TfrmMain::askToClose(QWidget* page) {
    if (!page) return true;
    const QPointer<QWidget> guard(page);
    if (!page->close()) return false;
    if (guard) {
        const int index = tabOfPage(page);
        if (index >= 0) CloseMPISheet(index);
    }
    return true;
}

// Walks backwards so removals do not shift unvisited indices; the count check skips indices that
// earlier closings moved past the end. Pages that refuse, like the home page, keep their tabs.
void TfrmMain::closeAllPages() {
    for (int i = MainPage->count() - 1; i >= 0; --i) {
        if (i >= MainPage->count()) continue;
        askToClose(pageOfTab(i));
    }
}

void TfrmMain::closeActivePage() { askToClose(pageOfTab(MainPage->currentIndex())); }

// Only entries of kind Page open here; pageVars_ gives each entry name one slot, so a second call
// brings the existing page forward.
QWidget* TfrmMain::openMenuPage(const QString& entryName) {
    const main_menu::Entry* entry = main_menu::find(entryName);
    if (!entry || entry->kind != main_menu::EntryKind::Page) return nullptr;
    return ShowMPIForm(pageVars_[entryName], [this, entryName] { return page_registry::createPage(entryName, dm_); });
}

QAction* TfrmMain::menuAction(const QString& name) const { return actions_.value(name, nullptr); }

// Unknown names and submenus do nothing. Commands other than the four named ones are offered to
// runBackupCommand; if it does not handle them, or there is no data module, the not-available
// message is shown.
void TfrmMain::runMenuEntry(const QString& name) {
    const main_menu::Entry* entry = main_menu::find(name);
    if (!entry) return;
    switch (entry->kind) {
    case main_menu::EntryKind::Page: openMenuPage(name); return;
    case main_menu::EntryKind::Modal: runModalEntry(name, entry->typeCode); return;
    case main_menu::EntryKind::Submenu: return;
    case main_menu::EntryKind::Command: break;
    }
    if (name == QLatin1String("mmClose")) {
        closeAllPages();
    } else if (name == QLatin1String("N9")) {
        restart();
    } else if (name == QLatin1String("mmOut")) {
        // close() goes through closeEvent and its exit dialog.
        close();
    } else if (name == QLatin1String("mmAbout")) {
        TfrmAbout about(this);
        runModal(about);
    } else if (!dm_ || !runBackupCommand(name, *dm_, this)) {
        ShowInfo(notAvailableText(entry->caption));
    }
}

// Handlers are tried in order: system dialogs, then the type-list dialog when typeCode is
// non-zero, then the named dialogs. Without a data module only the mmSysSet message or the
// not-available message can appear.
void TfrmMain::runModalEntry(const QString& name, int typeCode) {
    const main_menu::Entry* entry = main_menu::find(name);
    if (dm_ && runSystemDialog(name, *dm_, this)) return;
    if (dm_ && typeCode != 0 && runTypeListDialog(typeCode, entry ? entry->caption : name, *dm_, this)) return;
    if (name == QLatin1String("mmSysSet")) {
        // The settings dialog cannot be shown in this build.
        ShowInfo(QStringLiteral("打开窗体失败。"));
        return;
    }
    if (dm_ && name == QLatin1String("mmModWenTi")) {
        TfrmModWenTi dialog(*dm_, this);
        runModal(dialog);
        return;
    }
    if (dm_ && name == QLatin1String("mmModPas")) {
        TfrmModPWD dialog(*dm_, this);
        runModal(dialog);
        return;
    }
    if (dm_ && name == QLatin1String("mmLock")) {
        TfrmLockSys dialog(*dm_, this);
        runModal(dialog);
        return;
    }
    ShowInfo(notAvailableText(entry ? entry->caption : name));
}

void TfrmMain::restart() {
    // The restart goes on whatever the exit dialog answered; with "X" the pages still get their own
    // close handling before the program ends.
    if (!close()) {
        // close() returns false only when the exit dialog answered Stay.
        closeAllPages();
        exiting_ = true;
        hide();
    }
    emit restartRequested();
}

void TfrmMain::endWithoutQuestions() {
    // Skips the exit dialog in closeEvent and the tab bookkeeping in onPageDestroyed.
    exiting_ = true;
    hide();
}

int TfrmMain::runModal(QDialog& dialog) { return dialog.exec(); }

// The warning does not stop the exit; closeEvent goes on to close the pages either way.
void TfrmMain::exitBackup() {
    if (dm_ && runExitBackup(*dm_, this)) return;
    ShowWarning(QStringLiteral("退出备份在此版本中尚未提供，本次退出没有备份账套。"));
}

// Any answer but Stay exits, including a dialog closed with Esc, whose choice stays Exit. The
// backup runs before the pages close, and exiting_ is set before accepting so page destruction
// skips tab bookkeeping.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (exiting_) {
        event->accept();
        return;
    }
    TfrmClose dialog(this);
    runModal(dialog);
    if (dialog.choice() == TfrmClose::Choice::Stay) {
        event->ignore();
        return;
    }
    if (dialog.choice() == TfrmClose::Choice::BackupAndExit) exitBackup();
    closeAllPages();
    exiting_ = true;
    event->accept();
}

// Runs firstPaint once, from the event loop after the window has been shown.
void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstPaintDone_) return;
    firstPaintDone_ = true;
    QTimer::singleShot(0, this, [this] { firstPaint(); });
}

// Each session flag is cleared before its dialog, so neither dialog appears twice in a run.
void TfrmMain::firstPaint() {
    if (session_.iShowWarning) {
        session_.iShowWarning = false;
        showStockWarning();
    }
    if (session_.HelpTip) {
        session_.HelpTip = false;
        showStartTip();
    }
}

// A failure while deciding whether to warn is shown as an error and no warning dialog follows.
void TfrmMain::showStockWarning() {
    if (!dm_) return;
    try {
        if (!IfShowStockWarning(*dm_)) return;
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return;
    }
    TfrmShowStockWarning warning(*dm_, this);
    runModal(warning);
}

void TfrmMain::showStartTip() {
    TfrmStartTip tip(session_.sysSetPath(), this);
    runModal(tip);
}

// A left double click anywhere on the strip closes the active page and is consumed.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MainPage && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        closeActivePage();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
