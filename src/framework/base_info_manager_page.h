#pragma once

#include "framework/paged_grid_page.h"

class DataGrid;
class PagingBar;
class QFrame;
class QHBoxLayout;
class QMenu;
class QToolButton;

// The master-data list base (TfrmBaseBaseInfoManager): a grid DBGrid over one data set with
// paging, the row count, the toolbar, the grid pop-up menu, column settings and export. The
// pop-up items run the operation of their toolbar button only while that button is enabled and
// visible; a double click edits while "修改" may be used.
class TfrmBaseBaseInfoManager : public TfrmPagedGridPage {
    Q_OBJECT
public:
    explicit TfrmBaseBaseInfoManager(Tdm& dm, QWidget* parent = nullptr);

    // The operations, empty here; each page gives them.
    virtual void AddRecord() {}
    virtual void EditRecord() {}
    virtual void DelRecord() {}
    virtual void ViewRecord() {}
    virtual void RefreshRecord([[maybe_unused]] const QString& where) {}
    virtual void PrintRecord() {}
    // "分类操作": the page opens its category manager.
    virtual void ClassRecord() {}

    // Rows whose state column holds false are drawn grey (stopped goods and the like).
    void setStoppedStateField(const QString& field);

    QFrame* ttBar;
    QToolButton* btnClass;
    QToolButton* btnAdd;
    QToolButton* btnMod;
    QToolButton* btnDel;
    QToolButton* btnView;
    QToolButton* btnRefresh;
    QToolButton* btnExcel;
    QToolButton* btnPrint;
    QToolButton* btnSet;
    QToolButton* btnClose;
    QMenu* MoreMenu;  // of "更多"; pages add items
    QMenu* pmGrid;    // pop-up menu of the grid
    PagingBar* pnlPage;
    DataGrid* DBGrid;

protected:
    // The row holding the left panel (when any) and the grid area.
    QHBoxLayout* bodyLayout() const { return bodyLayout_; }

private:
    void buildToolbar();
    void buildPopup();

    QHBoxLayout* bodyLayout_;
};
