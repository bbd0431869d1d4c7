#pragma once

#include <QVariantMap>

#include "data/dataset.h"
#include "framework/list_manager_page.h"

class DataGrid;
class GridPager;
class PagingBar;
class QMenu;

// What the list, master-data and report bases share: one main grid over one data set, paged by
// the paging bar, its font size and page size from the session, its layout stored per page.
// Each base builds its own toolbar and grid and hands grid and paging bar over in its constructor.
class TfrmPagedGridPage : public TfrmBaseManager {
    Q_OBJECT
public:
    void RestoreGridLayouts() override;

    // The data set the main grid shows: a shared query of the data module or, until the page
    // names one, a data set of the page's own.
    void setMainDataSet(DataSet* set);
    DataSet& mainData() { return *main_; }

    int iPageIndex() const;
    // Back to page 1 ("第1页"), as every search does.
    void ResetPage();
    // "当前" + rows loaded + "条".
    void ShowRecordCount();
    // The main data set was loaded or changed by the page: the grid, sums and count follow.
    void MainDataChanged();
    // Opens the main data set with a statement on page 1 through the data module.
    bool OpenMainData(const QString& sql, const QVariantMap& params = {});
    // "导出": the main grid to a spreadsheet, the sheet named after the trimmed caption.
    void ExportGrid();

protected:
    explicit TfrmPagedGridPage(Tdm& dm, QWidget* parent = nullptr);

    // Once, from the base's constructor: the grid shows the main data set and the bar pages it.
    void attachMainGrid(DataGrid* grid, PagingBar* bar);
    // "表格列设置" (N1; titles editable where the page allows) and "恢复默认表格列宽度" (mmDefault)
    // for the main grid, added to menu.
    void addColumnCommands(QMenu* menu, bool titlesEditable);

    void FormCreate() override;
    void FormClose() override;

    GridPager* pager() const { return pager_; }

private:
    DataSet ownMain_;
    DataSet* main_ = &ownMain_;
    DataGrid* grid_ = nullptr;
    GridPager* pager_ = nullptr;
};
