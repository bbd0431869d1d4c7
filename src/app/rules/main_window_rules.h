#pragma once

#include <QString>

// Rules of the main window and the home page that need no widgets.
namespace main_window_rules {

inline const QString& homePageCaption() {
    static const QString caption = QStringLiteral("软件首页");
    return caption;
}

// "Ximo出入库管理软件 1.0 - 【公司】"; the brackets stay when no company is stored.
QString windowTitle(const QString& shortVersion, const QString& companyName);

// Status bar texts, panel 0 to 5.
QString accountSetPanel(const QString& dbName);
QString operatorPanel(const QString& userCode, const QString& userName);
QString versionPanel(const QString& fullVersion);
QString editionPanel(int dbType);

// After removing the tab at closedIndex: the tab to activate, or -1 when the first tab was closed
// (no other tab is activated then).
int tabToActivateAfterClose(int closedIndex);

// With one tab left the strip shows unless that tab is the home page; while the home page is the
// active tab after opening a page the strip is hidden.
bool stripVisibleFor(const QString& activeOrOnlyTabText);

// The report list of the home page shows from 1200 pixels of page width on.
inline constexpr int kReportListMinWidth = 1200;
bool reportListVisible(int pageWidth);

// The tab the home page opens on: iDefaultUI when it is a tab index (0 to 3), else 出入库管理 (2).
int homeStartTab(int iDefaultUI);

}  // namespace main_window_rules
