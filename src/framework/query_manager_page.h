#pragma once

#include "data/dataset.h"
#include "framework/list_manager_page.h"

class DataGrid;
class GridPager;
class PagingBar;
class QFrame;
class QHBoxLayout;
class QMenu;
class QToolButton;

// The report base (TfrmBaseQueryManager): a read-only result grid DBGrid with the pager, the
// toolbar (view, refresh, export, print, more, exit) and stored column layouts. View, export and
// print are refused on an empty result with their own warning.
class TfrmBaseQueryManager : public TfrmBaseManager {
    Q_OBJECT
public:
    explicit TfrmBaseQueryManager(QWidget* parent = nullptr);

    void RestoreGridLayouts() override;

    // The report's operations, empty here.
    virtual void ViewRecord() {}
    virtual void RefreshRecord() {}
    virtual void PrintRecord() {}

    void setMainDataSet(DataSet* set);
    DataSet& mainData() { return *main_; }

    int iPageIndex() const;
    void ResetPage();
    void ShowRecordCount();
    // The report's data set was loaded: grid, sums and count follow.
    void MainDataChanged();
    // Opens the report's data set with a statement on page 1 through the data module.
    bool OpenMainData(const QString& sql, const QVariantMap& params = {});

    // The toolbar's commands with their guards.
    void btnViewClick();
    void btnExcelClick();
    void btnPrintClick();
    void ExportGrid();

    QFrame* ttBar;
    QToolButton* btnView;
    QToolButton* btnRefresh;
    QToolButton* btnExcel;
    QToolButton* btnPrint;
    QToolButton* btnSet;
    QToolButton* btnClose;
    QMenu* MoreMenu;  // N1 "表格列设置", mmDefault "恢复默认表格列宽度"; reports add items
    QFrame* Panel1;
    PagingBar* pnlPage;
    DataGrid* DBGrid;

protected:
    void FormCreate() override;
    void FormClose() override;

    GridPager* pager() const { return pager_; }
    QHBoxLayout* bodyLayout() const { return bodyLayout_; }

private:
    DataSet ownMain_;
    DataSet* main_ = &ownMain_;
    GridPager* pager_;
    QHBoxLayout* bodyLayout_;
};
