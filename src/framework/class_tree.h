#pragma once

#include <QString>
#include <optional>

#include "framework/rules/class_tree_operations.h"

class DataSet;
class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

// The category trees of goods, trading units and employees: a root "所有类别" (no class) with
// the classes of a class table below it. Each class node carries its TNoteRecord.
struct TNoteRecord {
    int MainKey = 0;  // the class ID
    QString ClassName;
};

namespace class_tree {

QString RootText();  // "所有类别"
// The note of a class node; nullopt for the root or no node.
std::optional<TNoteRecord> NoteOf(const QTreeWidgetItem* item);
bool IsRoot(const QTreeWidgetItem* item);
// The selected node as the category operations see it.
ClassNodeRef SelectedNode(const QTreeWidget* tree);
// The node's class ID followed by the IDs of all its descendants, depth first, a parent before
// its children, joined by "," ("3,5,9,7"); empty for the root or no node.
QString IdList(const QTreeWidgetItem* item);
// The category reference text "ID)name" of a class node, empty otherwise.
QString ReferenceText(const QTreeWidgetItem* item);

}  // namespace class_tree

// Loads the classes of a table into the tree ("SELECT * FROM <table> ORDER BY ID") through the
// data module; a failure is shown as an error. True when the tree was filled completely.
bool LoadClassTree(Tdm& dm, const QString& classTable, QTreeWidget* tree);
// Fills the tree from the rows (ID, PARENTID, CLASSNAME in ID order): the root, each class below
// its parent, all expanded, the root selected. A class whose parent is missing stops the fill with
// an error message; the nodes placed before it stay.
bool FillClassTree(const DataSet& rows, QTreeWidget* tree);

// The category operations on the tree's selected node; true when they wrote. The tree is not
// reloaded here: the caller reloads it (LoadClassTree) after each. Every other open tree of the
// same class table is reloaded when they wrote (ClassTableChanged).
bool AddSiblingClass(Tdm& dm, const QString& classTable, QTreeWidget* tree);
bool AddChildClass(Tdm& dm, const QString& classTable, QTreeWidget* tree);
bool RenameClass(Tdm& dm, const QString& classTable, QTreeWidget* tree);
bool DeleteClass(Tdm& dm, const QString& classTable, const QString& dataTable, QTreeWidget* tree);
// "删除当前分类" with its question (ClassTreeOperations::removeAfterQuestion).
bool DeleteClassAfterQuestion(Tdm& dm, const QString& classTable, QTreeWidget* tree);

// The classes of a table changed: every open tree it was loaded into (LoadClassTree), except the
// one given, is loaded again through the data module it was loaded with, keeping its selected
// class where that still exists.
void ClassTableChanged(const QString& classTable, const QTreeWidget* except = nullptr);
