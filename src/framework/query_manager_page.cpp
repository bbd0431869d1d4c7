/*
 * Lays out the common report page: a toolbar frame on top, then a horizontal body row whose
 * stretching Panel1 stacks the pager over the DBGrid grid. Subclasses reach that body row through
 * bodyLayout() to add side panels next to Panel1. View, export and print each pass through a guard
 * that checks HasRecords on the main data and shows a warning instead when the data set is closed
 * or empty. Refresh and exit run with no guard, and refresh calls the virtual RefreshRecord, which
 * does nothing unless a report overrides it.
 */
#include "framework/query_manager_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "framework/button_menu.h"
#include "framework/data_grid.h"
#include "framework/paging_bar.h"
#include "framework/rules/dataset_state.h"

TfrmBaseQueryManager::TfrmBaseQueryManager(Tdm& dm, QWidget* parent) : TfrmPagedGridPage(dm, parent) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    ttBar = new QFrame(this);
    ttBar->setObjectName(QStringLiteral("ttBar"));
    auto* barBox = new QHBoxLayout(ttBar);
    barBox->setContentsMargins(4, 2, 4, 2);
    // The spaces in these two labels make the buttons wider than the others.
    btnView = AddToolButton(ttBar, QStringLiteral("btnView"), QStringLiteral("    查看    "));
    btnRefresh = AddToolButton(ttBar, QStringLiteral("btnRefresh"), QStringLiteral("    刷新    "));
    btnExcel = AddToolButton(ttBar, QStringLiteral("btnExcel"), QStringLiteral("导出"));
    btnPrint = AddToolButton(ttBar, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnSet = AddToolButton(ttBar, QStringLiteral("btnSet"), QStringLiteral("更多"));
    btnClose = AddToolButton(ttBar, QStringLiteral("btnClose"), QStringLiteral("退出"));
    // The stretch after the last button keeps all the buttons packed at the left end of the bar.
    barBox->addStretch(1);
    page->addWidget(ttBar);

    MoreMenu = new QMenu(this);
    MoreMenu->setObjectName(QStringLiteral("MoreMenu"));
    btnSet->setMenu(MoreMenu);
    // With InstantPopup, any press on "更多" opens MoreMenu, and btnSet has no click handler of its
    // own.
    btnSet->setPopupMode(QToolButton::InstantPopup);

    // The layout is created without a parent and becomes owned by the page when page->addLayout
    // takes it below.
    bodyLayout_ = new QHBoxLayout;
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelBox = new QVBoxLayout(Panel1);
    panelBox->setContentsMargins(0, 0, 0, 0);
    panelBox->setSpacing(0);
    pnlPage = new PagingBar(Panel1);
    // The pager's total label starts with a fixed per-page text until the pager updates it.
    pnlPage->lbTotal->setText(QStringLiteral("每页1000条"));
    panelBox->addWidget(pnlPage);
    DBGrid = new DataGrid(Panel1);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    panelBox->addWidget(DBGrid, 1);
    bodyLayout_->addWidget(Panel1, 1);
    page->addLayout(bodyLayout_, 1);

    attachMainGrid(DBGrid, pnlPage);

    // The column-layout commands go into "更多" here, and reports may add their own items after
    // them.
    addColumnCommands(MoreMenu, false);
    connect(btnView, &QToolButton::clicked, this, &TfrmBaseQueryManager::btnViewClick);
    connect(btnRefresh, &QToolButton::clicked, this, [this] { RefreshRecord(); });
    connect(btnExcel, &QToolButton::clicked, this, &TfrmBaseQueryManager::btnExcelClick);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmBaseQueryManager::btnPrintClick);
    connect(btnClose, &QToolButton::clicked, this, [this] { close(); });
}

// HasRecords is false for a data set that no statement has filled and for one with no rows, so a
// report that has not been run yet also gets the warning.
void TfrmBaseQueryManager::btnViewClick() {
    if (HasRecords(mainData()))
        ViewRecord();
    else
        ShowWarning(QStringLiteral("没有数据可查看。"));
}

void TfrmBaseQueryManager::btnExcelClick() {
    if (HasRecords(mainData()))
        ExportGrid();
    else
        ShowWarning(QStringLiteral("没有数据可导出。"));
}

void TfrmBaseQueryManager::btnPrintClick() {
    if (HasRecords(mainData()))
        PrintRecord();
    else
        ShowWarning(QStringLiteral("没有数据可打印。"));
}
