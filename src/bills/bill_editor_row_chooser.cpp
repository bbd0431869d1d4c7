/*
 * Shows a modal list of a result's rows with caller-chosen field/title columns and returns the
 * indexes of the chosen rows. The grid reads the chooser's own rows_ member. accept() gathers the
 * ticked rows when several may be chosen, else the current row, and closes only when it has at
 * least one. choose() runs the dialog and returns those indexes only when it was accepted.
 */
#include "bills/bill_editor_row_chooser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/dataset.h"
#include "framework/data_grid.h"
#include "framework/grid_column.h"

BillRowChooser::BillRowChooser(const QString& caption, const DataSet& rows,
                               const QVector<QPair<QString, QString>>& columns, bool several, QWidget* parent)
    : TfrmBase(parent), rows_(rows), several_(several) {
    setWindowTitle(caption);
    // Enter must not move focus between controls, so that it reaches the default "选择" button and
    // chooses.
    setEnterMovesFocus(false);
    resize(760, 460);
    auto* layout = new QVBoxLayout(this);
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("gdGrid"));
    QVector<GridColumn> cols;
    for (const auto& c : columns) {
        GridColumn gc;
        gc.field = c.first;
        gc.title = c.second;
        cols.append(gc);
    }
    grid_->setColumns(cols);
    // The grid is bound to the member rows_, not to the caller's set.
    grid_->setDataSet(&rows_);
    grid_->setMarking(several);
    grid_->refresh();
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* select = new QPushButton(QStringLiteral("选择"), this);
    select->setObjectName(QStringLiteral("btnSelect"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(select);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &BillRowChooser::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &DataGrid::rowDoubleClicked, this, [this](int) { accept(); });
    // Enter anywhere in the list chooses.
    select->setDefault(true);
    // The first row starts current, so Enter with no other action chooses row 0; an empty result
    // leaves no current row.
    if (!rows_.isEmpty()) grid_->setCurrentDataRow(0);
    grid_->setFocus();
}

void BillRowChooser::accept() {
    chosen_.clear();
    if (several_) chosen_ = grid_->markedRows();
    // When nothing is ticked, or only one row may be chosen, the current row is used.
    if (chosen_.isEmpty() && grid_->currentDataRow() >= 0) chosen_.append(grid_->currentDataRow());
    // With no ticked rows and no current row, the dialog stays open.
    if (chosen_.isEmpty()) return;
    TfrmBase::accept();
}

QList<int> BillRowChooser::choose() {
    // Rejected (Esc or "关闭") gives an empty list even if an earlier accept had filled chosen_.
    if (exec() != QDialog::Accepted) return {};
    return chosen_;
}

QList<int> BillRowChooser::chosen() const { return chosen_; }
