#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "framework/rules/paging_state.h"

class DataGrid;
class DataSet;
class PagingBar;
class Tdm;

// The paging of a page's grid: the paging bar's labels and buttons over the grid's data set,
// loaded one page of iPageSize rows at a time through the page's data module (Tdm::PageQuery). The
// page size typed into "修改每页行数" becomes the program's page size and is written to
// SysSet.ini [SysSet] iPageSize.
class GridPager : public QObject {
    Q_OBJECT
public:
    GridPager(Tdm& dm, DataGrid* grid, PagingBar* bar, QObject* parent = nullptr);

    int pageIndex() const { return state_.pageIndex(); }
    DataSet* dataSet() const;

    // ResetPage: back to page 1 ("第1页"); loads nothing.
    void resetPage();
    // ShowRecordCount: "当前" + rows loaded + "条" (when the data set is open).
    void showRecordCount();
    // "每页" + page size + "条".
    void showPageSize();
    // The data set was loaded: the grid shows it and the count follows.
    void dataLoaded();
    // Opens the grid's data set with a statement on page 1 through the data module (a failure
    // is shown by the data module). Returns false when the grid has no data set.
    bool openFirstPage(const QString& sql, const QVariantMap& params = {});

    // The paging bar's commands.
    void previousPage();
    void nextPage();
    void changePageSize();

    // "恢复默认表格列宽度": every visible column 120 wide, the layout stored; errors ignored.
    void restoreDefaultWidths(const QString& layoutName);

signals:
    // A page was loaded by the paging commands.
    void pageLoaded();

private:
    void loadPage();

    Tdm& dm_;
    DataGrid* grid_;
    PagingBar* bar_;
    PagingState state_;
};
