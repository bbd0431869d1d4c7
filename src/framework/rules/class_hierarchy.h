#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

class DataSet;

// One class of a class table (ZlSpClass, ZlCustomClass, ZlEmployeeClass).
struct ClassRow {
    int id = 0;
    int parentId = 0;  // 0: a top-level class, under the root "所有类别"
    QString name;
};

// The classes of one class table arranged as the category tree shows them: the root
// "所有类别" (id 0, no class) with the top-level classes below it. Built from the rows in ID
// order; a parent always has a smaller ID than its children, so it is placed first. A row
// whose parent is not placed stops the building: error() tells which, and the classes placed
// before it stay.
class ClassHierarchy {
public:
    static constexpr int kRootId = 0;

    // Rows with the columns ID, PARENTID and CLASSNAME, in ID order.
    static ClassHierarchy fromRows(const DataSet& rows);
    static ClassHierarchy fromRows(const QVector<ClassRow>& rows);

    // The placed classes in the order they were placed (ID order).
    const QVector<ClassRow>& classes() const { return placed_; }
    const QString& error() const { return error_; }
    bool contains(int id) const { return index_.contains(id); }
    // The class of an ID; nullptr when not placed.
    const ClassRow* find(int id) const;

    // The classes directly under id (kRootId for the top level), in ID order.
    QList<int> children(int id) const;
    // The class itself followed by every descendant, depth first, a parent before its children
    // (node 3 with children 5 and 7, and 9 under 5: 3, 5, 9, 7). Empty for an unknown ID.
    QList<int> subtreeIds(int id) const;

    // IDs joined by "," for a CLASSID IN (...) condition.
    static QString IdList(const QList<int>& ids);

private:
    void appendSubtree(int id, QList<int>& out) const;

    QVector<ClassRow> placed_;
    QHash<int, int> index_;            // id -> position in placed_
    QHash<int, QList<int>> children_;  // parent id -> child ids in ID order
    QString error_;
};
