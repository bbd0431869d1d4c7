#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include "data/dataset.h"
#include "framework/base_window.h"

class DataGrid;

// A small modal list to choose rows from a result (goods, units, employees, words, prices):
// Enter or a double click chooses the current row, ticked rows when several may be chosen;
// Esc or "关闭" chooses nothing.
class BillRowChooser : public TfrmBase {
    Q_OBJECT
public:
    BillRowChooser(const QString& caption, const DataSet& rows, const QVector<QPair<QString, QString>>& columns,
                   bool several, QWidget* parent = nullptr);

    // Shows the list modally; the chosen rows in order (ticked order, else the current row).
    QList<int> choose();
    // The rows chosen by the last accept.
    QList<int> chosen() const;
    void accept() override;

    DataGrid* grid() const { return grid_; }

private:
    DataSet rows_;
    DataGrid* grid_;
    bool several_;
    QList<int> chosen_;
};
