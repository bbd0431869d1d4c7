/*
 * Lays out the bill-list base page: a toolbar frame on top, then a horizontal splitter whose grid
 * area stacks the paging bar above a vertical splitter of grids. It also wires the toolbar buttons
 * and the main grid's pop-up menu to the virtual record operations. Toolbar buttons call the
 * operations directly. Pop-up items follow their buttons through AddFollowingAction, and a double
 * click views the row only while btnView is usable.
 */
#include "framework/data_manager_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/button_menu.h"
#include "framework/data_grid.h"
#include "framework/paging_bar.h"

TfrmBaseDataManager::TfrmBaseDataManager(Tdm& dm, QWidget* parent) : TfrmPagedGridPage(dm, parent) {
    pageLayout_ = new QVBoxLayout(this);
    // No margins or spacing, so the toolbar and the body reach the page edges.
    pageLayout_->setContentsMargins(0, 0, 0, 0);
    pageLayout_->setSpacing(0);

    ttBar = new QFrame(this);
    ttBar->setObjectName(QStringLiteral("ttBar"));
    auto* barBox = new QHBoxLayout(ttBar);
    barBox->setContentsMargins(4, 2, 4, 2);
    buildToolbar();
    // The stretch is added after buildToolbar, so it comes after whatever the toolbar added to
    // barBox.
    barBox->addStretch(1);
    pageLayout_->addWidget(ttBar);

    // Pages with a left panel insert it in front of the grid area at index 0 of this splitter.
    bodySplitter_ = new QSplitter(Qt::Horizontal, this);
    auto* gridArea = new QWidget(bodySplitter_);
    auto* gridBox = new QVBoxLayout(gridArea);
    gridBox->setContentsMargins(0, 0, 0, 0);
    gridBox->setSpacing(0);
    pnlPage = new PagingBar(gridArea);
    gridBox->addWidget(pnlPage);
    // The grid splitter gets stretch 1 in gridBox, so the paging bar keeps its own height and the
    // grids take the rest.
    gridSplitter_ = new QSplitter(Qt::Vertical, gridArea);
    DBGridMain = new DataGrid(gridSplitter_);
    DBGridMain->setObjectName(QStringLiteral("DBGridMain"));
    gridBox->addWidget(gridSplitter_, 1);
    bodySplitter_->addWidget(gridArea);
    bodySplitter_->setStretchFactor(0, 1);
    pageLayout_->addWidget(bodySplitter_, 1);

    // Called only after both DBGridMain and pnlPage exist.
    attachMainGrid(DBGridMain, pnlPage);
    // Must follow buildToolbar: each pop-up item follows a button that has to be built already.
    buildPopup();

    // The row argument is dropped; the view runs on the current row, under the same usability rule
    // as the pop-up item.
    connect(DBGridMain, &DataGrid::rowDoubleClicked, this, [this] {
        if (ButtonUsable(btnView)) ViewRecord();
    });
}

void TfrmBaseDataManager::buildToolbar() {
    btnAdd = AddToolButton(ttBar, QStringLiteral("btnAdd"), QStringLiteral("    新建    "));
    btnMod = AddToolButton(ttBar, QStringLiteral("btnMod"), QStringLiteral("修改"));
    btnDel = AddToolButton(ttBar, QStringLiteral("btnDel"), QStringLiteral("删除"));
    btnView = AddToolButton(ttBar, QStringLiteral("btnView"), QStringLiteral("查看"));
    btnRefresh = AddToolButton(ttBar, QStringLiteral("btnRefresh"), QStringLiteral("刷新"));
    btnExcel = AddToolButton(ttBar, QStringLiteral("btnExcel"), QStringLiteral("导出"));
    btnPrint = AddToolButton(ttBar, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnSH = AddToolButton(ttBar, QStringLiteral("btnSH"), QStringLiteral("审核"));
    btnUnSH = AddToolButton(ttBar, QStringLiteral("btnUnSH"), QStringLiteral("去审"));
    btnMore = AddToolButton(ttBar, QStringLiteral("btnMore"), QStringLiteral("更多"));
    btnClose = AddToolButton(ttBar, QStringLiteral("btnClose"), QStringLiteral("退出"));

    // The same keys as in the bill editors.
    SetCommandKey(btnAdd, QKeySequence(Qt::Key_F2));
    SetCommandKey(btnSH, QKeySequence(Qt::Key_F9));
    SetCommandKey(btnPrint, QKeySequence(Qt::CTRL | Qt::Key_P));

    MoreMenu = new QMenu(this);
    MoreMenu->setObjectName(QStringLiteral("MoreMenu"));
    btnMore->setMenu(MoreMenu);
    // InstantPopup makes a click open the menu at once instead of firing the button's clicked
    // signal.
    btnMore->setPopupMode(QToolButton::InstantPopup);
    addColumnCommands(MoreMenu, true);

    // The lambdas drop clicked's checked argument and call the virtual operation, so a page's
    // override runs.
    connect(btnAdd, &QToolButton::clicked, this, [this] { AddRecord(); });
    connect(btnMod, &QToolButton::clicked, this, [this] { EditRecord(); });
    connect(btnDel, &QToolButton::clicked, this, [this] { DelRecord(); });
    connect(btnView, &QToolButton::clicked, this, [this] { ViewRecord(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { RefreshRecord(); });
    connect(btnExcel, &QToolButton::clicked, this, &TfrmBaseDataManager::ExportGrid);
    connect(btnPrint, &QToolButton::clicked, this, [this] { PrintRecord(); });
    connect(btnSH, &QToolButton::clicked, this, [this] { ConfirRecord(); });
    connect(btnUnSH, &QToolButton::clicked, this, [this] { CancelRecord(); });
    // Closes the page itself.
    connect(btnClose, &QToolButton::clicked, this, [this] { close(); });
}

void TfrmBaseDataManager::buildPopup() {
    pmMain = new QMenu(this);
    pmMain->setObjectName(QStringLiteral("pmMain"));
    // Each item follows the button named last, and the separators group them the same way as the
    // toolbar.
    AddFollowingAction(pmMain, QStringLiteral("pmAdd"), QStringLiteral("新增单据"), btnAdd);
    AddFollowingAction(pmMain, QStringLiteral("pmMod"), QStringLiteral("修改单据"), btnMod);
    AddFollowingAction(pmMain, QStringLiteral("pmDel"), QStringLiteral("删除单据"), btnDel);
    pmMain->addSeparator();
    AddFollowingAction(pmMain, QStringLiteral("pmView"), QStringLiteral("查看单据"), btnView);
    AddFollowingAction(pmMain, QStringLiteral("pmRefresh"), QStringLiteral("刷新单据"), btnRefresh);
    pmMain->addSeparator();
    AddFollowingAction(pmMain, QStringLiteral("pmExcel"), QStringLiteral("导出EXCEL文件"), btnExcel);
    AddFollowingAction(pmMain, QStringLiteral("pmPrint"), QStringLiteral("打印报表"), btnPrint);
    pmMain->addSeparator();
    AddFollowingAction(pmMain, QStringLiteral("pmSH"), QStringLiteral("审核当前单据"), btnSH);
    AddFollowingAction(pmMain, QStringLiteral("pmUnSH"), QStringLiteral("去审当前单据"), btnUnSH);
    pmMain->addSeparator();
    AddFollowingAction(pmMain, QStringLiteral("pmClose"), QStringLiteral("关闭当前窗口"), btnClose);
    // CustomContextMenu makes the grid emit customContextMenuRequested with a position in viewport
    // coordinates, hence the mapping through viewport().
    DBGridMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmMain->popup(DBGridMain->viewport()->mapToGlobal(pos)); });
}
