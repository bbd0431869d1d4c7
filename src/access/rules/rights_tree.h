#pragma once

#include <QString>
#include <QVector>

class DataSet;

// One node of an operator's rights tree: a ZlUserModule row with its check (CanPop).
struct RightsNode {
    int mainKey = 0;
    int upKey = 0;
    QString chName;   // the node text, ModuleChName
    QString enName;   // the component the right applies to, ModuleEnName
    int ifForm = 0;
    bool checked = false;
    int parent = -1;  // index of the parent node, -1 for a top node
    QVector<int> children;
};

// The rights of one operator as a tree of check nodes, without widgets. Checks do not cascade
// between parent and child nodes.
class RightsTree {
public:
    // Builds the tree in one pass over rows read in ascending UpKey order: a row with UpKey 0
    // becomes a top node, another row a child of the node of its UpKey. A row whose parent has no
    // node adds no node (and so neither do the rows below it).
    static RightsTree fromRows(const DataSet& rows);

    const QVector<RightsNode>& nodes() const { return nodes_; }
    const RightsNode& node(int index) const { return nodes_.at(index); }
    bool isEmpty() const { return nodes_.isEmpty(); }
    int size() const { return nodes_.size(); }
    const QVector<int>& topNodes() const { return top_; }
    // Every node, parents before their children, siblings in the order they were added
    // (the order the rights are saved in).
    QVector<int> treeOrder() const;

    void setChecked(int index, bool checked) { nodes_[index].checked = checked; }
    void setAllChecked(bool checked);

private:
    void appendSubtree(int index, QVector<int>& out) const;

    QVector<RightsNode> nodes_;
    QVector<int> top_;
};
