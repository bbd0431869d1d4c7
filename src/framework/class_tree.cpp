/*
 * Builds the category tree of a class table inside a QTreeWidget and routes the category
 * operations through ClassTreeOperations. LoadClassTree checks the table name, records the tree in
 * a process-wide list, and FillClassTree rebuilds the items from the rows, storing each class's
 * ID, name and a class flag in item data roles that NoteOf reads back. Each operation works on the
 * node SelectedNode reports. When an operation wrote, ClassTableChanged reloads every other
 * recorded tree of the same table and keeps its selection. The caller still has to reload the tree
 * it acted on.
 */
#include "framework/class_tree.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <stdexcept>

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "framework/rules/class_hierarchy.h"
#include "framework/rules/error_text.h"

namespace {

// The root item never gets these roles, so kIsClassRole reads false on it and NoteOf answers
// nullopt for it.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
constexpr int kIsClassRole = Qt::UserRole + 3;

// Restores the tree's painting also when filling fails.
class UpdatesSuspended {
public:
    // Painting stays off while the tree is cleared and refilled, so items are not repainted one by
    // one. The destructor turns it back on even when reading the hierarchy throws.
    explicit UpdatesSuspended(QTreeWidget* tree) : tree_(tree) { tree_->setUpdatesEnabled(false); }
    ~UpdatesSuspended() { tree_->setUpdatesEnabled(true); }
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    QTreeWidget* tree_;
};

// Every tree a class table was loaded into, so that a change made through one of them shows in
// all (a category added from a picker appears in the list page behind it).
struct OpenTree {
    // The QPointer turns null once the widget is destroyed, so entries of closed pages are skipped
    // and later pruned instead of being used.
    QPointer<QTreeWidget> tree;
    QString table;
    Tdm* dm;  // the data module the tree was loaded through
};

// This is a function-local static, created on first use and shared by every tree in the process.
QList<OpenTree>& openTrees() {
    static QList<OpenTree> trees;
    return trees;
}

// Drops entries whose tree is gone and any earlier entry of this same tree, so each tree is listed
// at most once with its latest table and data module. For example, a tree loaded first with table
// A and then with B is only reloaded for changes to B.
void remember(Tdm& dm, const QString& classTable, QTreeWidget* tree) {
    QList<OpenTree>& trees = openTrees();
    trees.erase(std::remove_if(trees.begin(), trees.end(),
                               [tree](const OpenTree& t) { return !t.tree || t.tree == tree; }),
                trees.end());
    trees.append({tree, classTable, &dm});
}

// Walks every item in pre-order and returns the first class node with that ID. The root is never
// matched because NoteOf gives nullopt for it.
QTreeWidgetItem* itemOfClass(QTreeWidget* tree, int id) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const auto note = class_tree::NoteOf(*it);
        if (note && note->MainKey == id) return *it;
    }
    return nullptr;
}

// Loads the tree again; the class selected before stays selected quietly, and when it is gone the
// root becomes selected as the page would see it chosen.
void reloadKeepingSelection(Tdm& dm, const QString& classTable, QTreeWidget* tree) {
    // The note is copied before the reload because filling clears the items, and the current item
    // would no longer exist afterwards.
    const auto selected = class_tree::NoteOf(tree->currentItem());
    {
        // The blocker hides the root selection that FillClassTree makes, and the restored
        // selection, from the page's slots.
        const QSignalBlocker quiet(tree);
        if (!LoadClassTree(dm, classTable, tree)) return;
        if (!selected) return;
        if (QTreeWidgetItem* same = itemOfClass(tree, selected->MainKey)) {
            tree->setCurrentItem(same);
            return;
        }
        // Clearing the current item while signals are blocked makes the next line a real change of
        // the current item. Without it the root, already current from the fill, would emit nothing
        // and the page would not see it chosen.
        tree->setCurrentItem(nullptr);
    }
    tree->setCurrentItem(tree->topLevelItem(0));
}

// Passes the result through unchanged. Other trees are only reloaded when something was written,
// and the tree that wrote is excluded.
bool changed(bool wrote, const QString& classTable, const QTreeWidget* tree) {
    if (wrote) ClassTableChanged(classTable, tree);
    return wrote;
}

}  // namespace

void ClassTableChanged(const QString& classTable, const QTreeWidget* except) {
    // The loop works on a copy because each reload goes through remember, which erases and appends
    // entries in the live list.
    const QList<OpenTree> trees = openTrees();
    for (const OpenTree& t : trees) {
        // Stored names are trimmed by LoadClassTree, and the given name is trimmed here; the
        // comparison ignores case, so "goods " matches "GOODS".
        if (!t.tree || t.tree == except || t.table.compare(classTable.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        reloadKeepingSelection(*t.dm, t.table, t.tree);
    }
}

namespace class_tree {

QString RootText() { return QStringLiteral("所有类别"); }

bool IsRoot(const QTreeWidgetItem* item) {
    return item && !item->data(0, kIsClassRole).toBool() && !item->parent();
}

std::optional<TNoteRecord> NoteOf(const QTreeWidgetItem* item) {
    // Data is read back from the roles set in FillClassTree. A null item or the root item yields
    // nullopt.
    if (!item || !item->data(0, kIsClassRole).toBool()) return std::nullopt;
    return TNoteRecord{item->data(0, kIdRole).toInt(), item->data(0, kNameRole).toString()};
}

ClassNodeRef SelectedNode(const QTreeWidget* tree) {
    // Prefers the current item only if it is also selected; otherwise it falls back to the first
    // selected item. With nothing selected the result is none.
    const QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    if (!item || !item->isSelected()) {
        const auto selected = tree ? tree->selectedItems() : QList<QTreeWidgetItem*>();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!item) return ClassNodeRef::none();
    const auto note = NoteOf(item);
    if (!note) return ClassNodeRef::root();
    const auto parent = NoteOf(item->parent());
    // The parent ID is 0 when the parent is the root, because NoteOf gives nullopt there. The name
    // is the shown text, not the stored name role.
    return ClassNodeRef::ofClass(note->MainKey, parent ? parent->MainKey : 0, item->text(0));
}

QString IdList(const QTreeWidgetItem* item) {
    if (!NoteOf(item)) return QString();
    QStringList ids;
    // An explicit stack replaces recursion. Children are pushed last to first, so the first child
    // is popped first. For 3 with children 5 (child 9) and 7, it pops 3, then 5, then 9, then 7,
    // giving "3,5,9,7".
    QList<const QTreeWidgetItem*> stack{item};
    while (!stack.isEmpty()) {
        const QTreeWidgetItem* current = stack.takeLast();
        if (const auto note = NoteOf(current)) ids << QString::number(note->MainKey);
        for (int i = current->childCount() - 1; i >= 0; --i) stack.append(current->child(i));
    }
    return ids.join(QLatin1Char(','));
}

QString ReferenceText(const QTreeWidgetItem* item) {
    const auto note = NoteOf(item);
    // A class node with ID 12 and text "Drinks" gives "12)Drinks".
    return note ? QString::number(note->MainKey) + QLatin1Char(')') + item->text(0) : QString();
}

}  // namespace class_tree

bool FillClassTree(const DataSet& rows, QTreeWidget* tree) {
    UpdatesSuspended suspended(tree);
    // The tree is cleared and the root is added first, so classes whose parent is kRootId can hang
    // under it.
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList{class_tree::RootText()});
    const ClassHierarchy hierarchy = ClassHierarchy::fromRows(rows);
    // Maps each class ID to its item, so a child finds its parent's item when the parent appears
    // earlier in the hierarchy's order.
    QHash<int, QTreeWidgetItem*> nodes;
    for (const ClassRow& c : hierarchy.classes()) {
        QTreeWidgetItem* parent = c.parentId == ClassHierarchy::kRootId ? root : nodes.value(c.parentId);
        auto* node = new QTreeWidgetItem(parent, QStringList{c.name});
        node->setData(0, kIdRole, c.id);
        node->setData(0, kNameRole, c.name);
        node->setData(0, kIsClassRole, true);
        nodes.insert(c.id, node);
    }
    // The tree is expanded and the root selected even when the hierarchy reports an error, so the
    // nodes placed so far are shown.
    tree->expandAll();
    tree->setCurrentItem(root);
    if (!hierarchy.error().isEmpty()) {
        ShowError(hierarchy.error());
        return false;
    }
    return true;
}

bool LoadClassTree(Tdm& dm, const QString& classTable, QTreeWidget* tree) {
    try {
        ClassTreeOperations ops(dm, classTable);
        // The name is checked before remember, so an invalid table is never recorded. The
        // exception lands in the handler below like any loading failure.
        if (!ops.isValid()) throw std::invalid_argument("类别表名称无效。");
        // The tree is recorded before the rows are read, so it stays listed even when loading then
        // throws.
        remember(dm, classTable.trimmed(), tree);
        return FillClassTree(ops.loadRows(), tree);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
}

// Each call builds a fresh ClassTreeOperations for the table. The tree itself is not reloaded
// here.
bool AddSiblingClass(Tdm& dm, const QString& classTable, QTreeWidget* tree) {
    return changed(ClassTreeOperations(dm, classTable).addSibling(class_tree::SelectedNode(tree)),
                   classTable, tree);
}

bool AddChildClass(Tdm& dm, const QString& classTable, QTreeWidget* tree) {
    return changed(ClassTreeOperations(dm, classTable).addChild(class_tree::SelectedNode(tree)),
                   classTable, tree);
}

bool RenameClass(Tdm& dm, const QString& classTable, QTreeWidget* tree) {
    return changed(ClassTreeOperations(dm, classTable).rename(class_tree::SelectedNode(tree)),
                   classTable, tree);
}

// Only the delete passes the data table on to the operation.
bool DeleteClass(Tdm& dm, const QString& classTable, const QString& dataTable, QTreeWidget* tree) {
    return changed(
        ClassTreeOperations(dm, classTable).remove(class_tree::SelectedNode(tree), dataTable),
        classTable, tree);
}

bool DeleteClassAfterQuestion(Tdm& dm, const QString& classTable, QTreeWidget* tree) {
    return changed(
        ClassTreeOperations(dm, classTable).removeAfterQuestion(class_tree::SelectedNode(tree)),
        classTable, tree);
}
