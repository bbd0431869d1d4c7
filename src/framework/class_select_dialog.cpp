/*
 * A modal dialog for choosing a category from a tree, with buttons to add, rename and delete
 * categories of the same table. LoadTable stores the trimmed table name, clears the previous
 * choice and fills TreeView1. Each edit button runs its operation on that table and then reloads
 * the whole tree. A choice made with the select button, a double click or Enter in the tree is
 * stored in chosen_. The dialog is accepted only when ClassTreeOperations::choose returns a value.
 */
#include "framework/class_select_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/class_tree.h"

namespace {

// With autoDefault off, no button becomes the default, so Enter pressed in the tree is handled by
// eventFilter rather than clicking a button.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TfrmClassSelect::TfrmClassSelect(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmClassSelect"));
    setWindowTitle(QStringLiteral("选择"));
    resize(420, 480);
    // Enter in the tree chooses; it does not move on.
    setEnterMovesFocus(false);

    auto* page = new QHBoxLayout(this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setStyleSheet(
        QStringLiteral("QTreeView::item { height: 22px; } QTreeView::item:selected { color: red; }"));
    page->addWidget(TreeView1, 1);

    auto* buttons = new QVBoxLayout;
    btnSelect = button(this, "btnSelect", QStringLiteral("选择分类"));
    btnAddSibling = button(this, "btnAddSibling", QStringLiteral("新增同级分类"));
    btnAddChild = button(this, "btnAddChild", QStringLiteral("新增下级分类"));
    btnRename = button(this, "btnRename", QStringLiteral("修改当前分类"));
    btnDelete = button(this, "btnDelete", QStringLiteral("删除当前分类"));
    for (QPushButton* b : {btnSelect, btnAddSibling, btnAddChild, btnRename, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    page->addLayout(buttons);

    connect(btnSelect, &QPushButton::clicked, this, &TfrmClassSelect::SelectClick);
    connect(btnAddSibling, &QPushButton::clicked, this, &TfrmClassSelect::AddSiblingClick);
    connect(btnAddChild, &QPushButton::clicked, this, &TfrmClassSelect::AddChildClick);
    connect(btnRename, &QPushButton::clicked, this, &TfrmClassSelect::RenameClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmClassSelect::DeleteClick);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { SelectClick(); });
    // The filter catches Return and Enter on TreeView1 before the tree handles them.
    TreeView1->installEventFilter(this);
}

void TfrmClassSelect::LoadTable(const QString& classTable) {
    table_ = classTable.trimmed();
    // Clearing chosen_ keeps a dialog reused for another table, or cancelled, from handing back
    // the last choice.
    chosen_.clear();
    reload();
}

void TfrmClassSelect::ShowMe(const QString& classTable) {
    LoadTable(classTable);
    exec();
}

void TfrmClassSelect::reload() { LoadClassTree(dm_, table_, TreeView1); }

void TfrmClassSelect::SelectClick() {
    const auto chosen = ClassTreeOperations::choose(class_tree::SelectedNode(TreeView1));
    // When choose returns nothing, the dialog stays open and chosen_ keeps its earlier value.
    if (!chosen) return;
    chosen_ = *chosen;
    accept();
}

void TfrmClassSelect::AddSiblingClick() {
    AddSiblingClass(dm_, table_, TreeView1);
    reload();
}

void TfrmClassSelect::AddChildClick() {
    AddChildClass(dm_, table_, TreeView1);
    reload();
}

void TfrmClassSelect::RenameClick() {
    RenameClass(dm_, table_, TreeView1);
    reload();
}

void TfrmClassSelect::DeleteClick() {
    // Deletion does nothing, and asks no question, when DataTableFor returns an empty name for
    // this table.
    if (ClassTreeOperations::DataTableFor(table_).isEmpty()) return;
    DeleteClassAfterQuestion(dm_, table_, TreeView1);
    reload();
}

bool TfrmClassSelect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SelectClick();
            // Returning true ends the key event here, so the tree never receives it.
            return true;
        }
    }
    return TfrmBase::eventFilter(watched, event);
}
