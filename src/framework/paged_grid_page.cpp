/*
 * Base of pages built around one paged main grid. attachMainGrid binds the grid to the main data
 * set and creates the GridPager that the paging members forward to. attachMainGrid must run before
 * FormCreate and the paging members, since they dereference grid_ and pager_. FormCreate takes the
 * font size and the first page's limit from the session. RestoreGridLayouts and FormClose load and
 * save the grid layout under pageName. The main data is the page's own DataSet until
 * setMainDataSet names another.
 */
#include "framework/paged_grid_page.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/button_menu.h"
#include "framework/column_settings_hook.h"
#include "framework/data_grid.h"
#include "framework/grid_pager.h"
#include "framework/rules/dataset_state.h"

TfrmPagedGridPage::TfrmPagedGridPage(Tdm& dm, QWidget* parent) : TfrmBaseManager(dm, parent) {}

void TfrmPagedGridPage::attachMainGrid(DataGrid* grid, PagingBar* bar) {
    grid_ = grid;
    grid_->setDataSet(main_);
    pager_ = new GridPager(dm(), grid_, bar, this);
    // The count follows each change of the current row.
    connect(grid_, &DataGrid::currentRowChanged, this, [this] { ShowRecordCount(); });
}

void TfrmPagedGridPage::addColumnCommands(QMenu* menu, bool titlesEditable) {
    connect(AddNamedAction(menu, QStringLiteral("N1"), QStringLiteral("表格列设置")), &QAction::triggered, this,
            [this, titlesEditable] { ShowColumnSettings(dm(), grid_, titlesEditable, pageName()); });
    connect(AddNamedAction(menu, QStringLiteral("mmDefault"), QStringLiteral("恢复默认表格列宽度")), &QAction::triggered,
            this, [this] { pager_->restoreDefaultWidths(pageName()); });
}

void TfrmPagedGridPage::setMainDataSet(DataSet* set) {
    // A null set returns the grid to the page's own data set.
    main_ = set ? set : &ownMain_;
    grid_->setDataSet(main_);
    ShowRecordCount();
}

int TfrmPagedGridPage::iPageIndex() const { return pager_->pageIndex(); }

void TfrmPagedGridPage::ResetPage() { pager_->resetPage(); }

void TfrmPagedGridPage::ShowRecordCount() { pager_->showRecordCount(); }

void TfrmPagedGridPage::MainDataChanged() { pager_->dataLoaded(); }

bool TfrmPagedGridPage::OpenMainData(const QString& sql, const QVariantMap& params) {
    return pager_->openFirstPage(sql, params);
}

void TfrmPagedGridPage::ExportGrid() { ToExcel(grid_, mainData(), windowTitle().trimmed()); }

void TfrmPagedGridPage::FormCreate() {
    TfrmBaseManager::FormCreate();
    grid_->setFontSize(dm().session().FontSize);
    // The data set fetches the first page: no rows skipped, at most iPageSize.
    mainData().setPage(0, std::max(1, dm().session().iPageSize));
    ResetPage();
    pager_->showPageSize();
}

void TfrmPagedGridPage::RestoreGridLayouts() {
    grid_->restoreLayout(dm(), pageName());
}

void TfrmPagedGridPage::FormClose() {
    // The base runs first, so pageClosed is emitted even if the steps below throw.
    TfrmBaseManager::FormClose();
    try {
        // If saving the layout throws, the data set is not closed and the grid is not refreshed.
        grid_->saveLayout(dm(), pageName());
        CloseDataSet(mainData());
        grid_->refresh();
    } catch (...) {
        // Closing goes on whatever the layout store says.
    }
}
