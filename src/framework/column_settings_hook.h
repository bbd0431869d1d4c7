#pragma once

#include <QString>
#include <functional>

class DataGrid;

// "表格列设置" of the list and report pages opens the column-settings page for a grid. That page
// registers itself here when the program starts, so the bases do not depend on it.
using ColumnSettingsHandler = std::function<void(DataGrid* grid, bool isEdit, const QString& pageName)>;

void SetColumnSettingsHandler(ColumnSettingsHandler handler);

// Opens the column settings for the grid: isEdit lets the titles be changed and stored (list
// pages), pageName is the page's name. Without a registered page it says the function is not
// available and answers false.
bool ShowColumnSettings(DataGrid* grid, bool isEdit, const QString& pageName);
