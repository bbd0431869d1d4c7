#pragma once

#include <QString>
#include <optional>

class DataSet;
class Tdm;

// The node of a category tree an operation acts on, as the tree widget reports it.
struct ClassNodeRef {
    enum class Kind { None, Root, Class };
    Kind kind = Kind::None;
    int id = 0;        // the class ID (Kind::Class)
    int parentId = 0;  // the parent's class ID, 0 when the parent is the root
    QString text;      // the node's text, the class name

    static ClassNodeRef none() { return {}; }
    static ClassNodeRef root() { return {Kind::Root, 0, 0, QString()}; }
    static ClassNodeRef ofClass(int id, int parentId, const QString& text) {
        return {Kind::Class, id, parentId, text};
    }
};

// The category operations on one class table, with their checks in order and their messages
// (notices "友情提示", errors "错误提示", the question "系统询问"). Statements go through the data
// module with parameters; the class table name is checked to be a plain table name. Each
// operation answers true when it wrote to the database; the caller reloads the tree in every case.
class ClassTreeOperations {
public:
    ClassTreeOperations(Tdm& dm, const QString& classTable);

    // False when the table name given is no plain table name; every operation then does nothing.
    bool isValid() const { return valid_; }
    const QString& classTable() const { return table_; }

    // "SELECT * FROM <table> ORDER BY ID". Database errors pass to the caller.
    DataSet loadRows();

    // "新增同级分类": a class beside the selected one (under its parent).
    bool addSibling(const ClassNodeRef& selected);
    // "新增下级分类": a class below the selected one (below the root: a top-level class).
    bool addChild(const ClassNodeRef& selected);
    // "修改当前分类".
    bool rename(const ClassNodeRef& selected);
    // DeleteClass: the checks (selection, root, sub-classes, use by dataTable) then the delete,
    // without a question.
    bool remove(const ClassNodeRef& selected, const QString& dataTable);
    // "删除当前分类": the data table of this class table, the question, then remove(). Nothing
    // happens for a class table without a data table.
    bool removeAfterQuestion(const ClassNodeRef& selected);

    // "选择分类": the category reference text "ID)name" of the selected class, or nullopt after
    // the message for no selection or the root.
    static std::optional<QString> choose(const ClassNodeRef& selected);

    // The data table whose CLASSID refers to a class table ("ZlSpInfo", "ZlCustom",
    // "ZlEmployee"), empty for any other table. Compared without regard to case.
    static QString DataTableFor(const QString& classTable);

private:
    bool insertClass(int parentId);

    Tdm& dm_;
    QString table_;
    bool valid_ = false;
};
