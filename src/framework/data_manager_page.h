#pragma once

#include "framework/paged_grid_page.h"

class DataGrid;
class PagingBar;
class QFrame;
class QMenu;
class QSplitter;
class QToolButton;
class QVBoxLayout;

// The bill-list base (TfrmBaseDataManager): the toolbar ttBar, the main grid DBGridMain with its
// pop-up menu, the paging bar pnlPage and the record operations, which the toolbar buttons call
// directly and the pop-up items only while their button may be used.
class TfrmBaseDataManager : public TfrmPagedGridPage {
    Q_OBJECT
public:
    explicit TfrmBaseDataManager(Tdm& dm, QWidget* parent = nullptr);

    // Slots 2-9, empty here; the page supplies them.
    virtual void AddRecord() {}
    virtual void EditRecord() {}
    virtual void DelRecord() {}
    virtual void ViewRecord() {}
    virtual void RefreshRecord() {}
    virtual void PrintRecord() {}
    virtual void ConfirRecord() {}
    virtual void CancelRecord() {}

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
    // The area right of a left panel: paging bar and grids stacked (DBGridMain first).
    QSplitter* gridSplitter() const { return gridSplitter_; }
    // The horizontal splitter holding the grid area; a left panel goes in front.
    QSplitter* bodySplitter() const { return bodySplitter_; }
    QVBoxLayout* pageLayout() const { return pageLayout_; }

private:
    void buildToolbar();
    void buildPopup();

    QVBoxLayout* pageLayout_;
    QSplitter* bodySplitter_;
    QSplitter* gridSplitter_;
};
