/*
 * Base of the main window's pages. The constructor makes the page a maximized child widget that
 * deletes itself once closed. showEvent runs FormCreate once through ensureCreated, and on the
 * first show runs FormShow and then RestoreGridLayouts. closeEvent runs FormClose, which emits
 * pageClosed.
 */
#include "framework/list_manager_page.h"

#include <QCloseEvent>

#include "framework/data_grid.h"
#include "framework/rules/export/spreadsheet_export.h"

TfrmBaseManager::TfrmBaseManager(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    // A page lives inside the main window's page area, not in a window of its own.
    if (parent) setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmBaseManager::ensureCreated() {
    if (created_) return;
    created_ = true;
    FormCreate();
}

void TfrmBaseManager::ToExcel(DataGrid* grid, const DataSet& set, const QString& sheetName) {
    QList<ExportColumn> columns;
    // Each visible column's pair becomes an ExportColumn, in the grid's column order.
    for (const auto& col : grid->visibleColumns()) columns.append({col.first, col.second});
    ExportToSpreadsheet(set, columns, sheetName, this);
}

void TfrmBaseManager::FormClose() { emit pageClosed(this); }

void TfrmBaseManager::showEvent(QShowEvent* event) {
    ensureCreated();
    TfrmBase::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
        RestoreGridLayouts();
    }
}

void TfrmBaseManager::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}
