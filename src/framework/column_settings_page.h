#pragma once

#include "framework/base_window.h"

class DataGrid;
class QPushButton;
class QTreeWidget;
class Tdm;

// "表格列设置" of the list and report pages: one row per grid column in the order shown, checked
// when the column is visible, with its title and field name. Saving sets the visibility of the
// columns; on list pages (isEdit) the titles may be changed and are stored as the fields' display
// names under the page's flag, for the next time the page opens. The stored layout of the page
// takes the visibility when the page closes.
class TfrmSetCol : public TfrmBase {
    Q_OBJECT
public:
    // dm: where titles are stored.
    TfrmSetCol(Tdm& dm, DataGrid* grid, bool isEdit, const QString& pageName, QWidget* parent = nullptr);

    // Opens the page modally on the grid and frees it afterwards.
    static void ShowMe(Tdm& dm, DataGrid* grid, bool isEdit, const QString& pageName,
                       QWidget* parent = nullptr);

    // The list columns.
    enum Column { ColTitle, ColField };

    void selectAll(bool checked);
    void renameSelected();
    // "保存设置(&S)": true when the settings were applied (and the page closed).
    bool saveSettings();

    QString flag() const { return flag_; }

    QTreeWidget* lView = nullptr;
    QPushButton* btnAll = nullptr;
    QPushButton* btnNone = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void fill();
    QString fieldTable() const;

    DataGrid* gGrid;
    bool isEdit_;
    QString flag_;
    Tdm& dm_;
};
