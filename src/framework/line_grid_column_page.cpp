/*
 * Builds the "表格列设置" dialog over a table view. The constructor lists one checkable row for each
 * entry that column_settings::lineGridRows derives from the grid's column titles and widths.
 * headersOf and widthsOf read those titles and widths, with kHiddenWidth for a hidden column.
 * saveSettings reads them again at save time, passes them with the checked rows to
 * applyLineGridRows, and applies only the widths that changed. ShowME runs the dialog modally as a
 * stack object, so it is freed when the call returns.
 */
#include "framework/line_grid_column_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "framework/rules/column_settings_rules.h"

TfrmstrGridColSet::TfrmstrGridColSet(QTableView* grid, QWidget* parent) : TfrmBase(parent), strGrid(grid) {
    setObjectName(QStringLiteral("frmstrGridColSet"));
    setWindowTitle(QStringLiteral("表格列设置"));
    lView = new QTreeWidget(this);
    lView->setObjectName(QStringLiteral("lView"));
    lView->setHeaderLabels({QStringLiteral("列名称")});
    lView->setRootIsDecorated(false);
    btnSave = new QPushButton(QStringLiteral("保存设置"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Neither button becomes the default when it has the focus, so Enter does not press "保存设置"
    // through QDialog's auto-default rule.
    for (QPushButton* b : {btnSave, btnClose}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lView, 1);
    layout->addLayout(buttons);
    resize(320, 420);

    // Without a grid the list stays empty, and saveSettings returns false after its question.
    if (strGrid) {
        for (const column_settings::LineGridRow& row :
             column_settings::lineGridRows(headersOf(strGrid), widthsOf(strGrid))) {
            auto* item = new QTreeWidgetItem(lView, {row.title});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, row.shown ? Qt::Checked : Qt::Unchecked);
        }
    }
    connect(btnSave, &QPushButton::clicked, this, &TfrmstrGridColSet::saveSettings);
    // Closing rejects the dialog, so nothing is applied to the grid.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmstrGridColSet::ShowME(QTableView* grid, QWidget* parent) {
    // Without an explicit parent the dialog belongs to the grid's top-level window, so it is modal
    // over the window that holds the grid.
    TfrmstrGridColSet page(grid, parent ? parent : grid ? grid->window() : nullptr);
    page.exec();
}

QStringList TfrmstrGridColSet::headersOf(const QTableView* grid) {
    QStringList headers;
    const QAbstractItemModel* model = grid->model();
    if (!model) return headers;
    // A string grid without header items would report the section numbers as titles.
    const auto* table = qobject_cast<const QTableWidget*>(grid);
    // One title per model column, index for index with widthsOf, so the two lists line up by
    // column number.
    for (int c = 0; c < model->columnCount(); ++c) {
        QString text;
        if (table) text = table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString();
        else text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // A blank title falls back to the cell in row 0 when there is a row. For example, a table
        // widget with no header item for column 2 and "数量" in row 0 gives "数量".
        if (text.trimmed().isEmpty() && model->rowCount() > 0) text = model->index(0, c).data().toString();
        headers << text;
    }
    return headers;
}

QList<int> TfrmstrGridColSet::widthsOf(const QTableView* grid) {
    QList<int> widths;
    // A grid without a model gives an empty list.
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        widths << (grid->isColumnHidden(c) ? column_settings::kHiddenWidth : grid->columnWidth(c));
    return widths;
}

bool TfrmstrGridColSet::saveSettings() {
    // The question comes first, so declining leaves the grid untouched and returns false.
    if (!AskYesNo(QStringLiteral("确定要设置当前表格列参数吗？"))) return false;
    if (!strGrid) return false;
    QList<column_settings::LineGridRow> rows;
    for (int i = 0; i < lView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lView->topLevelItem(i);
        // The rows go in list order, each with its title and whether it is checked.
        rows.append({item->text(0), item->checkState(0) == Qt::Checked});
    }
    const QStringList headers = headersOf(strGrid);
    const QList<int> before = widthsOf(strGrid);
    const QList<int> after = column_settings::applyLineGridRows(headers, before, rows);
    for (int c = 0; c < after.size(); ++c) {
        // Only columns whose width changed are touched. For example, a shown column at 95 that
        // comes back as 95 keeps its state, and a hidden column that comes back with a width is
        // shown at that width.
        if (after.at(c) == before.at(c)) continue;
        if (after.at(c) == column_settings::kHiddenWidth) {
            strGrid->setColumnHidden(c, true);
        } else {
            strGrid->setColumnHidden(c, false);
            strGrid->setColumnWidth(c, after.at(c));
        }
    }
    ShowInfo(QStringLiteral("设置成功。"));
    // Closes the modal loop with Accepted after the confirmation message.
    accept();
    return true;
}
