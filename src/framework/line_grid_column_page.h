#pragma once

#include <QStringList>

#include "framework/base_window.h"

class QPushButton;
class QTableView;
class QTreeWidget;

// "表格列设置" of the bill editors: one row per titled column of the line grid from the second
// column on, checked when the column is shown. Saving hides the unchecked columns and shows the
// checked hidden ones at width 70; the editor keeps the widths in its window geometry file when it
// closes. A column's title is its horizontal header text, or the text of row 0 when the grid keeps
// its titles there.
class TfrmstrGridColSet : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmstrGridColSet(QTableView* grid, QWidget* parent = nullptr);

    // Opens the page modally on the grid and frees it afterwards.
    static void ShowME(QTableView* grid, QWidget* parent = nullptr);

    // The titles of the grid's columns and their widths, -1 for a hidden column.
    static QStringList headersOf(const QTableView* grid);
    static QList<int> widthsOf(const QTableView* grid);

    // "保存设置": true when the choice was applied (and the page closed).
    bool saveSettings();

    QTreeWidget* lView = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    QTableView* strGrid;
};
