/*
 * Widget-free rules of the main window: the title and status-bar texts, which tab to activate
 * after a close, when the tab strip and the report list show, and the home page's start tab.
 */
#include "app/rules/main_window_rules.h"

#include "core/session_state.h"

namespace main_window_rules {

QString windowTitle(const QString& shortVersion, const QString& companyName) {
    return QStringLiteral("Ximo出入库管理软件 ") + shortVersion + QStringLiteral(" - 【") + companyName +
           QStringLiteral("】");
}

QString accountSetPanel(const QString& dbName) { return QStringLiteral("当前帐套：") + dbName; }

QString operatorPanel(const QString& userCode, const QString& userName) {
    return QStringLiteral("操作员：[") + userCode + QStringLiteral("]") + userName;
}

QString versionPanel(const QString& fullVersion) { return QStringLiteral("程序版本：") + fullVersion; }

QString editionPanel(int dbType) {
    // Every dbType other than kDBTypeStandalone shows the network edition text.
    return dbType == kDBTypeStandalone ? QStringLiteral("单机版") : QStringLiteral("网络版");
}

// Closing tab 3 activates tab 2; closing tab 0 gives -1, and no tab is activated.
int tabToActivateAfterClose(int closedIndex) { return closedIndex > 0 ? closedIndex - 1 : -1; }

bool stripVisibleFor(const QString& activeOrOnlyTabText) { return activeOrOnlyTabText != homePageCaption(); }

// A page 1199 pixels wide hides the list, while one 1200 wide shows it.
bool reportListVisible(int pageWidth) { return pageWidth >= kReportListMinWidth; }

// Out-of-range values fall back to tab 2: 5 and -1 both give 2, while 1 gives 1.
int homeStartTab(int iDefaultUI) { return iDefaultUI >= 0 && iDefaultUI <= 3 ? iDefaultUI : 2; }

}  // namespace main_window_rules
