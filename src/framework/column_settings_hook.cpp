/*
 * Routes the column-settings requests of pages either to a handler installed from outside or to
 * the modal settings pages. Each request type is backed by one process-wide handler slot. An empty
 * slot, the default, opens the page.
 */
#include "framework/column_settings_hook.h"

#include "framework/column_settings_page.h"
#include "framework/line_grid_column_page.h"

namespace {

// The function-local statics start as empty std::function objects, so the pages are used until a
// handler is set.
ColumnSettingsHandler& gridHandler() {
    static ColumnSettingsHandler h;
    return h;
}

LineGridColumnSettingsHandler& lineGridHandler() {
    static LineGridColumnSettingsHandler h;
    return h;
}

}  // namespace

void SetColumnSettingsHandler(ColumnSettingsHandler h) { gridHandler() = std::move(h); }

void SetLineGridColumnSettingsHandler(LineGridColumnSettingsHandler h) { lineGridHandler() = std::move(h); }

// A null grid returns false before anything opens. Otherwise the result is true, whichever path
// ran.
bool ShowColumnSettings(Tdm& dm, DataGrid* grid, bool isEdit, const QString& pageName) {
    if (!grid) return false;
    if (gridHandler()) gridHandler()(grid, isEdit, pageName);
    else TfrmSetCol::ShowMe(dm, grid, isEdit, pageName);
    return true;
}

bool ShowLineGridColumnSettings(QTableView* strGrid) {
    if (!strGrid) return false;
    if (lineGridHandler()) lineGridHandler()(strGrid);
    else TfrmstrGridColSet::ShowME(strGrid);
    return true;
}
