#pragma once

#include "framework/paged_grid_page.h"

class DataGrid;
class PagingBar;
class QFrame;
class QHBoxLayout;
class QMenu;
class QToolButton;

// The report base (TfrmBaseQueryManager): a read-only result grid DBGrid with the pager, the
// toolbar (view, refresh, export, print, more, exit) and stored column layouts. View, export and
// print are refused on an empty result with their own warning.
class TfrmBaseQueryManager : public TfrmPagedGridPage {
    Q_OBJECT
public:
    explicit TfrmBaseQueryManager(Tdm& dm, QWidget* parent = nullptr);

    // The report's operations, empty here.
    virtual void ViewRecord() {}
    virtual void RefreshRecord() {}
    virtual void PrintRecord() {}

    // The toolbar's commands with their guards.
    void btnViewClick();
    void btnExcelClick();
    void btnPrintClick();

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
    QHBoxLayout* bodyLayout() const { return bodyLayout_; }

private:
    QHBoxLayout* bodyLayout_;
};
