#pragma once

#include <QString>
#include <functional>

class DataGrid;
class QTableView;
class Tdm;

// "表格列设置" of the list and report pages and of the bill editors. The pages call these; they
// open the column-settings pages (TfrmSetCol, TfrmstrGridColSet) modally. A test may put a
// handler of its own in their place.
using ColumnSettingsHandler = std::function<void(DataGrid* grid, bool isEdit, const QString& pageName)>;
using LineGridColumnSettingsHandler = std::function<void(QTableView* strGrid)>;

// A handler in place of the page; an empty one restores the page.
void SetColumnSettingsHandler(ColumnSettingsHandler handler);
void SetLineGridColumnSettingsHandler(LineGridColumnSettingsHandler handler);

// Opens the column settings for a data grid: isEdit lets the titles be changed and stored (master
// data and bill lists), pageName is the page's object name (frmSXCH, frmCKJH give the titles their
// flag). The titles are stored for the table of the grid's statement (the first table after FROM),
// or for the table named in the grid's property kFieldTableProperty when the page sets it, through
// the page's data module. False when there is no grid.
bool ShowColumnSettings(Tdm& dm, DataGrid* grid, bool isEdit, const QString& pageName);

// Opens the column settings for the line grid of a bill editor. False when there is no grid.
bool ShowLineGridColumnSettings(QTableView* strGrid);

// Property of a DataGrid: the table under which its column titles are stored and read
// (upper case, e.g. "ZLSPINFO").
inline constexpr char kFieldTableProperty[] = "xmFieldTable";
