#pragma once

#include <QString>

#include "framework/base_window.h"

class DataGrid;
class DataSet;
class Tdm;

// A page of the main window (TfrmBaseManager): opens maximized, and on close tells the main
// window to close its tab (pageClosed) and frees itself. Offers the spreadsheet export ToExcel.
//
// Construction builds the controls; the page's own set-up runs in FormCreate() before the page
// is first shown (or on ensureCreated()), so the virtual operations a base calls there reach the
// derived page. FormShow() follows once, at the first show.
class TfrmBaseManager : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseManager(Tdm& dm, QWidget* parent = nullptr);

    // Runs FormCreate() once. The main window shows the page right after creating it, which does
    // the same; tests and pages that work before showing call it themselves.
    void ensureCreated();
    bool isCreated() const { return created_; }

    // The page's component name (FName), the key of its stored grid layouts: its objectName.
    QString pageName() const { return objectName(); }

    // Slot 1: exports the visible columns of the grid over data to a spreadsheet file, the
    // sheet named after sheetName (dialogs and messages of the export itself).
    virtual void ToExcel(DataGrid* grid, const DataSet& set, const QString& sheetName);

    // Restores the stored layouts of the page's grids; runs after FormShow() at the first show,
    // when the page has loaded its data.
    virtual void RestoreGridLayouts() {}

signals:
    // The page is closing: the main window closes its tab and forgets the page.
    void pageClosed(TfrmBaseManager* page);

protected:
    virtual void FormCreate() {}
    virtual void FormShow() {}

    // The close steps; derived pages call the base first.
    virtual void FormClose();

    // The data module the page reads and writes through, handed in by whoever made the page.
    Tdm& dm() const { return dm_; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Tdm& dm_;
    bool created_ = false;
    bool shown_ = false;
};
