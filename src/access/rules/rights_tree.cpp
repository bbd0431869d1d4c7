/*
 * Builds a RightsTree from ZlUserModule rows by index. nodes_ keeps the accepted rows in order,
 * top_ holds the indexes of the UpKey 0 nodes, and each node records its parent index and child
 * indexes. treeOrder walks the tree depth first from the top nodes; setAllChecked changes only the
 * check flags.
 */
#include "access/rules/rights_tree.h"

#include <QMap>

#include "data/dataset.h"

RightsTree RightsTree::fromRows(const DataSet& rows) {
    RightsTree tree;
    // When a later row repeats a MainKey, it replaces the earlier entry, so later children attach
    // to the later node.
    QMap<QString, int> byKey;  // MainKey text -> node
    for (int r = 0; r < rows.rowCount(); ++r) {
        RightsNode node;
        node.mainKey = rows.value(r, QStringLiteral("MAINKEY")).toInt();
        node.upKey = rows.value(r, QStringLiteral("UPKEY")).toInt();
        node.chName = rows.value(r, QStringLiteral("MODULECHNAME")).toString().trimmed();
        node.enName = rows.value(r, QStringLiteral("MODULEENNAME")).toString().trimmed();
        node.ifForm = rows.value(r, QStringLiteral("IFFORM")).toInt();
        node.checked = rows.value(r, QStringLiteral("CANPOP")).toInt() == 1;
        // The index is taken before the append; it equals the position the node gets at nodes_ <<
        // node.
        const int index = tree.nodes_.size();
        if (node.upKey == 0) {
            tree.top_ << index;
        } else {
            const auto parent = byKey.constFind(QString::number(node.upKey));
            // The parent must come from an earlier, accepted row. A skipped row never enters
            // byKey, so its descendants are skipped too. For example, with rows (5,0), (7,5) and
            // (9,8), the row with MainKey 9 is dropped because 8 has no node.
            if (parent == byKey.constEnd()) continue;
            node.parent = *parent;
            tree.nodes_[*parent].children << index;
        }
        tree.nodes_ << node;
        byKey.insert(QString::number(node.mainKey), index);
    }
    return tree;
}

QVector<int> RightsTree::treeOrder() const {
    QVector<int> out;
    out.reserve(nodes_.size());
    for (int top : top_) appendSubtree(top, out);
    return out;
}

void RightsTree::appendSubtree(int index, QVector<int>& out) const {
    out << index;
    // The recursion goes as deep as the tree.
    for (int child : nodes_.at(index).children) appendSubtree(child, out);
}

void RightsTree::setAllChecked(bool checked) {
    for (RightsNode& node : nodes_) node.checked = checked;
}
