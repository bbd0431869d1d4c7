/*
 * Runs the category tree's edit commands against one class table. Each public operation first
 * checks valid_ and the kind of the selected node; if a check fails it shows a notice and returns
 * false. Otherwise it prompts or asks, then writes through dm_ with named parameters. addSibling
 * and addChild share insertClass and differ only in the parent ID they pass. removeAfterQuestion
 * maps the class table to its data table and asks before handing over to remove. The writing
 * methods catch database exceptions, show them as errors and return false.
 */
#include "framework/rules/class_tree_operations.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "framework/rules/error_text.h"
#include "framework/rules/search_condition.h"

namespace {

const QString kNoticeCaption = QStringLiteral("友情提示");

void notice(const QString& text) { ShowNotice(kNoticeCaption, text); }

// The table name is joined into the SQL text, so a name passes only if IsSafeFieldName accepts it
// and it has no schema dot; the constructor keeps the result in valid_.
bool isPlainTableName(const QString& name) {
    return IsSafeFieldName(name) && !name.contains(QLatin1Char('.'));
}

}  // namespace

ClassTreeOperations::ClassTreeOperations(Tdm& dm, const QString& classTable)
    : dm_(dm), table_(classTable.trimmed()), valid_(isPlainTableName(table_)) {}

DataSet ClassTreeOperations::loadRows() {
    // An invalid table gives an empty DataSet without a query; errors from dm_.query are not
    // caught here.
    if (!valid_) return DataSet();
    return dm_.query(QStringLiteral("SELECT * FROM ") + table_ + QStringLiteral(" ORDER BY ID"));
}

// insertClass does not check valid_; both of its callers check it first.
bool ClassTreeOperations::insertClass(int parentId) {
    QString answer;
    if (!prompter().inputText(QStringLiteral("增加分类"), QStringLiteral("请输入该分类下的不同名称分类："),
                              answer))
        return false;
    // A cancelled dialog and a blank answer both return false without a statement.
    if (answer.trimmed().isEmpty()) return false;
    try {
        // The name is stored as typed.
        dm_.execute(QStringLiteral("INSERT INTO ") + table_ +
                        QStringLiteral("(ParentID, CLASSNAME)VALUES(:iParent, :sName)"),
                    {{QStringLiteral("iParent"), parentId}, {QStringLiteral("sName"), answer}});
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("保存失败：") + ErrorText(e));
        return false;
    }
}

bool ClassTreeOperations::addSibling(const ClassNodeRef& selected) {
    if (!valid_) return false;
    if (selected.kind == ClassNodeRef::Kind::None) {
        notice(QStringLiteral("请选中一个类别再执行操作。"));
        return false;
    }
    // The root has no siblings; for a top-level class, selected.parentId is 0, so its sibling
    // becomes another top-level class.
    if (selected.kind == ClassNodeRef::Kind::Root) {
        notice(QStringLiteral("当前选中的是根类别。。。请新增该类别的下级分类"));
        return false;
    }
    return insertClass(selected.parentId);
}

bool ClassTreeOperations::addChild(const ClassNodeRef& selected) {
    if (!valid_) return false;
    if (selected.kind == ClassNodeRef::Kind::None) {
        notice(QStringLiteral("请选中一个分类再执行操作。"));
        return false;
    }
    // Under the root, the new class gets parent 0, which makes it a top-level class.
    return insertClass(selected.kind == ClassNodeRef::Kind::Root ? 0 : selected.id);
}

bool ClassTreeOperations::rename(const ClassNodeRef& selected) {
    if (!valid_) return false;
    if (selected.kind == ClassNodeRef::Kind::None) {
        notice(QStringLiteral("请选择一个要修改的分类"));
        return false;
    }
    if (selected.kind == ClassNodeRef::Kind::Root) {
        notice(QStringLiteral("顶级分类，不能再修改。。。"));
        return false;
    }
    // The dialog starts with the current name filled in.
    QString answer = selected.text;
    if (!prompter().inputText(QStringLiteral("分类修改"), QStringLiteral("请输入新的分类名称："), answer))
        return false;
    // Names are compared after trimming, so " A" against "A" counts as no change: no update runs
    // and there is no "修改成功" notice.
    if (answer.trimmed().isEmpty() || answer.trimmed() == selected.text.trimmed()) return false;
    try {
        dm_.execute(
            QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET CLASSNAME=:sName WHERE ID=:iID"),
            {{QStringLiteral("sName"), answer}, {QStringLiteral("iID"), selected.id}});
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("保存失败：") + ErrorText(e));
        return false;
    }
    // The success notice appears only after the update has returned without an exception.
    notice(QStringLiteral("修改成功"));
    return true;
}

bool ClassTreeOperations::remove(const ClassNodeRef& selected, const QString& dataTable) {
    if (!valid_) return false;
    if (selected.kind == ClassNodeRef::Kind::None) {
        notice(QStringLiteral("请选中一个待删除的分类。"));
        return false;
    }
    if (selected.kind == ClassNodeRef::Kind::Root) {
        notice(QStringLiteral("根类别不能再删除。"));
        return false;
    }
    const QString data = dataTable.trimmed();
    // A data-table name that is not acceptable returns false without any message.
    if (!isPlainTableName(data)) return false;
    const QVariantMap id{{QStringLiteral("iID"), selected.id}};
    try {
        // Sub-classes are checked before use by the data table, so a class that has both gets the
        // sub-class message. FIRST 1 limits each check to a single row.
        if (!dm_.query(QStringLiteral("SELECT FIRST 1 ID FROM ") + table_ +
                           QStringLiteral(" WHERE ParentID=:iID"),
                       id)
                 .isEmpty()) {
            notice(QStringLiteral("删除失败：该分类下已含有子类，请删除该分类下的子类后再删除该类。"));
            return false;
        }
        if (!dm_.query(QStringLiteral("SELECT FIRST 1 CLASSID FROM ") + data +
                           QStringLiteral(" WHERE CLASSID=:iID"),
                       id)
                 .isEmpty()) {
            notice(QStringLiteral("该分类下已有基础资料不能删除。"));
            return false;
        }
        // The delete runs only after both checks have found no rows, and it is a separate
        // statement from them.
        dm_.execute(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE id=:iID"), id);
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("删除失败：") + ErrorText(e));
        return false;
    }
}

bool ClassTreeOperations::removeAfterQuestion(const ClassNodeRef& selected) {
    if (!valid_) return false;
    const QString data = DataTableFor(table_);
    // Any class table other than the three known ones has no data table, so the method returns
    // false before asking.
    if (data.isEmpty()) return false;
    if (!AskYesNo(QStringLiteral("是否删除当前选中的类别？"))) return false;
    return remove(selected, data);
}

// choose is static, so it neither looks at valid_ nor touches the database.
std::optional<QString> ClassTreeOperations::choose(const ClassNodeRef& selected) {
    if (selected.kind == ClassNodeRef::Kind::None) {
        notice(QStringLiteral("还没有选中类别，请点击列表中选中一个类别再点此按钮。"));
        return std::nullopt;
    }
    if (selected.kind == ClassNodeRef::Kind::Root) {
        notice(QStringLiteral("最顶级类别为系统默认，不能选择。"));
        return std::nullopt;
    }
    // Class 12 named "A" gives "12)A".
    return QString::number(selected.id) + QLatin1Char(')') + selected.text;
}

QString ClassTreeOperations::DataTableFor(const QString& classTable) {
    // The table name is trimmed and lower-cased before matching, so "ZLSPCLASS " also maps to
    // "ZlSpInfo".
    const QString t = classTable.trimmed().toLower();
    if (t == QLatin1String("zlspclass")) return QStringLiteral("ZlSpInfo");
    if (t == QLatin1String("zlcustomclass")) return QStringLiteral("ZlCustom");
    if (t == QLatin1String("zlemployeeclass")) return QStringLiteral("ZlEmployee");
    return QString();
}
