/*
 * Turns the rows of a class table into an in-memory tree. The DataSet overload copies the ID,
 * PARENTID and CLASSNAME columns into ClassRow values and hands them to the vector overload. That
 * overload places each row and records it in index_ (ID to position) and children_ (parent to
 * child IDs). Lookups read index_ and placed_, and subtreeIds walks children_ depth first.
 */
#include "framework/rules/class_hierarchy.h"

#include <QStringList>

#include "data/dataset.h"

ClassHierarchy ClassHierarchy::fromRows(const DataSet& rows) {
    QVector<ClassRow> list;
    list.reserve(rows.rowCount());
    const int idCol = rows.requireColumn(QStringLiteral("ID"));
    const int parentCol = rows.requireColumn(QStringLiteral("PARENTID"));
    const int nameCol = rows.requireColumn(QStringLiteral("CLASSNAME"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        ClassRow row;
        row.id = rows.value(r, idCol).toInt();
        row.parentId = rows.value(r, parentCol).toInt();  // NULL counts as top level
        row.name = rows.value(r, nameCol).toString();
        list.append(row);
    }
    return fromRows(list);
}

ClassHierarchy ClassHierarchy::fromRows(const QVector<ClassRow>& rows) {
    ClassHierarchy tree;
    for (const ClassRow& row : rows) {
        // A row is accepted only under the root or under a class that is already placed, so
        // parents must come before their children. For example, rows (ID 1, parent 0), (ID 4,
        // parent 9), (ID 9, parent 0) stop at ID 4, and only class 1 is left placed.
        if (row.parentId != kRootId && !tree.index_.contains(row.parentId)) {
            tree.error_ = QStringLiteral("类别“%1”（ID %2）的上级类别（ID %3）不存在，类别树没有完全载入。")
                              .arg(row.name)
                              .arg(row.id)
                              .arg(row.parentId);
            // Every later row is dropped, including valid ones; the partial tree stays usable and
            // error_ names the row that stopped the build.
            break;
        }
        // If an ID comes twice, index_.insert replaces the earlier position, so find returns the
        // later row while both rows stay in placed_ and children_.
        tree.index_.insert(row.id, tree.placed_.size());
        tree.placed_.append(row);
        tree.children_[row.parentId].append(row.id);
    }
    return tree;
}

const ClassRow* ClassHierarchy::find(int id) const {
    const auto it = index_.constFind(id);
    return it == index_.constEnd() ? nullptr : &placed_[*it];
}

QList<int> ClassHierarchy::children(int id) const { return children_.value(id); }

QList<int> ClassHierarchy::subtreeIds(int id) const {
    QList<int> out;
    // The root is never entered in index_ unless a row has ID 0, so subtreeIds(kRootId) is
    // normally empty.
    if (contains(id)) appendSubtree(id, out);
    return out;
}

void ClassHierarchy::appendSubtree(int id, QList<int>& out) const {
    // Iterative, so a deep tree cannot exhaust the stack.
    QList<int> stack{id};
    while (!stack.isEmpty()) {
        const int current = stack.takeLast();
        out.append(current);
        const QList<int> kids = children_.value(current);
        // Children are pushed in reverse so the first child is popped next, which keeps ID order.
        // For 3 with children 5 and 7, the stack becomes [7, 5] and 5 is handled before 7.
        for (auto it = kids.crbegin(); it != kids.crend(); ++it) stack.append(*it);
    }
}

// An empty list gives an empty string.
QString ClassHierarchy::IdList(const QList<int>& ids) {
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}
