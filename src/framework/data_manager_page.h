#pragma once

#include "data/dataset.h"
#include "framework/list_manager_page.h"

class DataGrid;
class GridPager;
class PagingBar;
class QFrame;
class QMenu;
class QSplitter;
class QToolButton;
class QVBoxLayout;

// The bill-list base (TfrmBaseDataManager): the toolbar ttBar, the main grid DBGridMain with its
// pop-up menu, the paging bar pnlPage and the record operations, which the toolbar buttons call
// directly and the pop-up items only while their button may be used.
class TfrmBaseDataManager : public TfrmBaseManager {
    Q_OBJECT
public:
    explicit TfrmBaseDataManager(QWidget* parent = nullptr);

    void RestoreGridLayouts() override;

    // Slots 2-9, empty here; the page supplies them.
    virtual void AddRecord() {}
    virtual void EditRecord() {}
    virtual void DelRecord() {}
    virtual void ViewRecord() {}
    virtual void RefreshRecord() {}
    virtual void PrintRecord() {}
    virtual void ConfirRecord() {}
    virtual void CancelRecord() {}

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

    // The controls, named as the rights rows name them.
    QFrame* ttBar;
    QToolButton* btnAdd;
    QToolButton* btnMod;
    QToolButton* btnDel;
    QToolButton* btnView;
    QToolButton* btnRefresh;
    QToolButton* btnExcel;
    QToolButton* btnPrint;
    QToolButton* btnSH;
    QToolButton* btnUnSH;
    QToolButton* btnMore;
    QToolButton* btnClose;
    QMenu* MoreMenu;  // "表格列设置", "恢复默认表格列宽度"; pages add items
    QMenu* pmMain;    // pop-up menu of the main grid
    PagingBar* pnlPage;
    DataGrid* DBGridMain;

protected:
    void FormCreate() override;
    void FormClose() override;

    GridPager* pager() const { return pager_; }
    // The area right of a left panel: paging bar and grids stacked (DBGridMain first).
    QSplitter* gridSplitter() const { return gridSplitter_; }
    // The horizontal splitter holding the grid area; a left panel goes in front.
    QSplitter* bodySplitter() const { return bodySplitter_; }
    QVBoxLayout* pageLayout() const { return pageLayout_; }

private:
    void buildToolbar();
    void buildPopup();

    DataSet ownMain_;
    DataSet* main_ = &ownMain_;
    GridPager* pager_;
    QVBoxLayout* pageLayout_;
    QSplitter* bodySplitter_;
    QSplitter* gridSplitter_;
};
