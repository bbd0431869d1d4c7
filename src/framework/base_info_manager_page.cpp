/*
 * Builds the master-data list page: a toolbar frame on top, then a body row whose grid column
 * stacks the paging bar above the grid. The toolbar buttons call the virtual operations that pages
 * override. The grid's pop-up items click those same buttons through AddFollowingAction, so they
 * follow each button's enabled and hidden state. buildPopup must run after buildToolbar and after
 * DBGrid is made, because its items are bound to buttons and the menu is attached to the grid.
 */
#include "framework/base_info_manager_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/button_menu.h"
#include "framework/data_grid.h"
#include "framework/paging_bar.h"
#include "framework/rules/row_colors.h"

TfrmBaseBaseInfoManager::TfrmBaseBaseInfoManager(Tdm& dm, QWidget* parent) : TfrmPagedGridPage(dm, parent) {
    // The page's own layout has zero margins and spacing, so the bar and the grid reach the page's
    // edges.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    ttBar = new QFrame(this);
    ttBar->setObjectName(QStringLiteral("ttBar"));
    auto* barBox = new QHBoxLayout(ttBar);
    barBox->setContentsMargins(4, 2, 4, 2);
    // The buttons are built before the stretch is added. AddToolButton appends each one to barBox
    // ahead of the stretch, so the buttons stay packed at the left.
    buildToolbar();
    barBox->addStretch(1);
    page->addWidget(ttBar);

    // The body row holds only the grid column here. Subclasses reach it through bodyLayout() to
    // put a panel beside the column, and the column's stretch of 1 gives the grid whatever width
    // is left over.
    bodyLayout_ = new QHBoxLayout;
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    auto* gridBox = new QVBoxLayout;
    gridBox->setSpacing(0);
    pnlPage = new PagingBar(this);
    gridBox->addWidget(pnlPage);
    DBGrid = new DataGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // A stretch of 1 lets the grid take the column's height while the paging bar keeps its own.
    gridBox->addWidget(DBGrid, 1);
    bodyLayout_->addLayout(gridBox, 1);
    page->addLayout(bodyLayout_, 1);

    // This is called only once both DBGrid and pnlPage exist, since it is handed both.
    attachMainGrid(DBGrid, pnlPage);
    buildPopup();

    // This uses the same ButtonUsable test as the pop-up items, so disabling or hiding "修改" also
    // stops the double-click edit.
    connect(DBGrid, &DataGrid::rowDoubleClicked, this, [this] {
        if (ButtonUsable(btnMod)) EditRecord();
    });
}

void TfrmBaseBaseInfoManager::buildToolbar() {
    btnClass = AddToolButton(ttBar, QStringLiteral("btnClass"), QStringLiteral("分类操作"));
    btnAdd = AddToolButton(ttBar, QStringLiteral("btnAdd"), QStringLiteral("    新增    "));
    btnMod = AddToolButton(ttBar, QStringLiteral("btnMod"), QStringLiteral("修改"));
    btnDel = AddToolButton(ttBar, QStringLiteral("btnDel"), QStringLiteral("删除"));
    btnView = AddToolButton(ttBar, QStringLiteral("btnView"), QStringLiteral("查看"));
    btnRefresh = AddToolButton(ttBar, QStringLiteral("btnRefresh"), QStringLiteral("刷新"));
    btnExcel = AddToolButton(ttBar, QStringLiteral("btnExcel"), QStringLiteral("导出"));
    btnPrint = AddToolButton(ttBar, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnSet = AddToolButton(ttBar, QStringLiteral("btnSet"), QStringLiteral("更多"));
    btnClose = AddToolButton(ttBar, QStringLiteral("btnClose"), QStringLiteral("退出"));
    // btnView and btnPrint exist but stay hidden, and btnPrint is also disabled. Their pop-up
    // items show disabled and do nothing until a page shows the buttons again, and for print also
    // enables it.
    btnView->hide();
    btnPrint->hide();
    btnPrint->setEnabled(false);

    MoreMenu = new QMenu(this);
    MoreMenu->setObjectName(QStringLiteral("MoreMenu"));
    btnSet->setMenu(MoreMenu);
    // With InstantPopup, pressing "更多" opens MoreMenu directly; the button has no command of its
    // own and its clicked signal is not connected.
    btnSet->setPopupMode(QToolButton::InstantPopup);
    addColumnCommands(MoreMenu, true);

    connect(btnClass, &QToolButton::clicked, this, [this] { ClassRecord(); });
    connect(btnAdd, &QToolButton::clicked, this, [this] { AddRecord(); });
    connect(btnMod, &QToolButton::clicked, this, [this] { EditRecord(); });
    connect(btnDel, &QToolButton::clicked, this, [this] { DelRecord(); });
    connect(btnView, &QToolButton::clicked, this, [this] { ViewRecord(); });
    // Refresh passes an empty condition, and the page's RefreshRecord decides what an empty
    // condition means.
    connect(btnRefresh, &QToolButton::clicked, this, [this] { RefreshRecord(QString()); });
    connect(btnExcel, &QToolButton::clicked, this, &TfrmBaseBaseInfoManager::ExportGrid);
    connect(btnPrint, &QToolButton::clicked, this, [this] { PrintRecord(); });
    connect(btnClose, &QToolButton::clicked, this, [this] { close(); });
}

void TfrmBaseBaseInfoManager::buildPopup() {
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    AddFollowingAction(pmGrid, QStringLiteral("pmAdd"), QStringLiteral("新增记录"), btnAdd);
    AddFollowingAction(pmGrid, QStringLiteral("pmMod"), QStringLiteral("修改记录"), btnMod);
    AddFollowingAction(pmGrid, QStringLiteral("pmDel"), QStringLiteral("删除记当"), btnDel);
    AddFollowingAction(pmGrid, QStringLiteral("pmView"), QStringLiteral("查看记录"), btnView);
    pmGrid->addSeparator();
    AddFollowingAction(pmGrid, QStringLiteral("pmRefresh"), QStringLiteral("刷新记录"), btnRefresh);
    AddFollowingAction(pmGrid, QStringLiteral("pmExcel"), QStringLiteral("导出EXCEL文件"), btnExcel);
    AddFollowingAction(pmGrid, QStringLiteral("pmPrint"), QStringLiteral("打印报表"), btnPrint);
    pmGrid->addSeparator();
    AddFollowingAction(pmGrid, QStringLiteral("pmClose"), QStringLiteral("关闭当前窗口"), btnClose);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is mapped from the grid's viewport to screen coordinates, where pmGrid
    // opens. Each item re-checks its button as the menu is about to show.
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmGrid->popup(DBGrid->viewport()->mapToGlobal(pos)); });
}

// This replaces the grid's row text colour rule. The field name is captured by value, so it stays
// valid after the call. For example, setStoppedStateField("Stop") makes every drawn row ask
// row_colors::Stopped(set, row, "Stop").
void TfrmBaseBaseInfoManager::setStoppedStateField(const QString& field) {
    DBGrid->setRowTextColor(
        [field](const DataSet& set, int row) { return row_colors::Stopped(set, row, field); });
}
