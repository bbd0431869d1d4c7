/*
 * Runs a modal dialog that lists a data grid's columns in their on-screen order, each with a
 * visibility check box, its title and its field. The constructor builds the widgets, wires the
 * buttons and fills the list. Saving asks first, then applies the visibility straight to the grid.
 * When isEdit is set, saving also stores the titles through FieldTitleStore under the grid's base
 * table and the page's flag. ShowMe runs the dialog on the stack, so it is destroyed when exec
 * returns.
 */
#include "framework/column_settings_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/prompter.h"
#include "data/data_module.h"
#include "framework/column_settings_hook.h"
#include "framework/data_grid.h"
#include "framework/rules/column_settings_rules.h"
#include "framework/rules/error_text.h"
#include "framework/rules/field_title_store.h"

TfrmSetCol::TfrmSetCol(Tdm& dm, DataGrid* grid, bool isEdit, const QString& pageName, QWidget* parent)
    : TfrmBase(parent),
      gGrid(grid),
      isEdit_(isEdit),
      flag_(column_settings::pageFlag(pageName)),
      dm_(dm) {
    setObjectName(QStringLiteral("frmSetCol"));
    setWindowTitle(QStringLiteral("表格列设置"));

    lView = new QTreeWidget(this);
    lView->setObjectName(QStringLiteral("lView"));
    lView->setColumnCount(2);
    lView->setHeaderLabels({QStringLiteral("列名称"), QStringLiteral("字段名")});
    lView->setRootIsDecorated(false);
    lView->setSelectionMode(QAbstractItemView::SingleSelection);
    lView->header()->setSectionResizeMode(ColTitle, QHeaderView::Stretch);

    btnAll = new QPushButton(QStringLiteral("全选"), this);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnNone = new QPushButton(QStringLiteral("全不选"), this);
    btnNone->setObjectName(QStringLiteral("btnNone"));
    btnRename = new QPushButton(QStringLiteral("更改名称"), this);
    btnRename->setObjectName(QStringLiteral("btnRename"));
    // Titles can only be changed in edit mode, so renaming is offered only there.
    btnRename->setVisible(isEdit_);
    btnSave = new QPushButton(QStringLiteral("保存设置(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With auto-default off, Enter does not press whichever button happens to have focus, such as
    // Save with its question.
    for (QPushButton* b : {btnAll, btnNone, btnRename, btnSave, btnClose}) b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAll, btnNone, btnRename}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lView, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    connect(btnAll, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(btnRename, &QPushButton::clicked, this, &TfrmSetCol::renameSelected);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSetCol::saveSettings);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

void TfrmSetCol::ShowMe(Tdm& dm, DataGrid* grid, bool isEdit, const QString& pageName, QWidget* parent) {
    // Without an explicit parent, the grid's window becomes the parent, so the dialog opens modal
    // over the page.
    TfrmSetCol page(dm, grid, isEdit, pageName, parent ? parent : grid ? grid->window() : nullptr);
    page.exec();
}

void TfrmSetCol::fill() {
    lView->clear();
    if (!gGrid) return;
    struct Row {
        int position;
        QString field;
        QString title;
        bool shown;
    };
    QList<Row> rows;
    const auto& columns = gGrid->dataModel()->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const QString field = columns.at(c).field;
        // The data column is mapped to its model section, which shifts when a mark column exists.
        // visualIndex then gives the position the user has moved it to, so the list follows the
        // screen order.
        const int section = gGrid->dataModel()->modelColumnOf(c);
        rows.append({gGrid->horizontalHeader()->visualIndex(section), field, gGrid->columnTitle(field),
                     gGrid->isColumnShown(field)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.position < b.position; });
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem(lView, {row.title, row.field});
        // The check box sits in the title column, and saveSettings reads it from there.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ColTitle, row.shown ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmSetCol::selectAll(bool checked) {
    for (int i = 0; i < lView->topLevelItemCount(); ++i)
        lView->topLevelItem(i)->setCheckState(ColTitle, checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmSetCol::renameSelected() {
    QTreeWidgetItem* item = lView->currentItem();
    // A current item that is not selected counts as no selection.
    if (!item || !item->isSelected()) {
        ShowInfo(QStringLiteral("请选择表格中需要修改的名称。"));
        return;
    }
    QString title = item->text(ColTitle);
    // The prompt is pre-filled with the current title, and cancelling leaves the title unchanged.
    if (!prompter().inputText(QStringLiteral("更改名称"), QStringLiteral("请输入列名："), title)) return;
    title = title.trimmed();
    // Blank input keeps the old title. The change lives only in this list until the settings are
    // saved.
    if (!title.isEmpty()) item->setText(ColTitle, title);
}

QString TfrmSetCol::fieldTable() const {
    // A page whose statement does not start from its table names it on the grid.
    const QString named = gGrid->property(kFieldTableProperty).toString().trimmed();
    if (!named.isEmpty()) return named.toUpper();
    return gGrid->dataSet() ? column_settings::baseTableOf(gGrid->dataSet()->sql()) : QString();
}

bool TfrmSetCol::saveSettings() {
    if (!AskYesNo(QStringLiteral("确定要设置当前的列参数吗？"))) return false;
    // The confirmation comes before the grid check, so a page with no grid still asks and then
    // returns false.
    if (!gGrid) return false;
    // Each row stands for its own column (by field), so a renamed row or two columns of the same
    // title still get the state their row shows.
    QList<FieldTitleStore::Title> titles;
    for (int i = 0; i < lView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lView->topLevelItem(i);
        const QString field = item->text(ColField).trimmed();
        // Visibility is applied immediately for every row, matched by field name rather than by
        // title.
        gGrid->setColumnShown(field, item->checkState(ColTitle) == Qt::Checked);
        titles.append({field, item->text(ColTitle).trimmed()});
    }
    if (isEdit_) {
        const QString table = fieldTable();
        // With no table found, the titles are not stored, but the visibility is already applied,
        // so the page still closes as a success.
        if (table.isEmpty()) {
            ShowWarning(QStringLiteral("找不到表格对应的数据表，列名称没有保存，列的显示已设置。"));
            accept();
            return true;
        }
        try {
            // If storing throws, the error is shown and the page stays open, returning false. The
            // visibility change made above stays on the grid.
            FieldTitleStore(dm_).store(table, flag_, titles);
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("保存列名称失败，错误信息：") + ErrorText(e));
            return false;
        }
    }
    ShowInfo(QStringLiteral("设置成功,下次进入该窗口后生效。"));
    accept();
    return true;
}
