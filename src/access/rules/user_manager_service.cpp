/*
 * Backs the operator rights page with the shared operator data set and with the checks of its
 * commands. reloadOperators fills the shared query from ZLUSERINFO and adds a computed state text
 * column. select and the selected readers work on that set's current row, so every check and
 * operation reads the row the grid last selected. Each may check compares the logged-in code with
 * the built-in code and the selected code, and stops with a warning and false at the first
 * refusal. saveRights and deleteSelected run their check, ask for confirmation, then write inside
 * one transaction, and any exception becomes an error message and false.
 */
#include "access/rules/user_manager_service.h"

#include <QVector>
#include <stdexcept>

#include "access/rules/operator_rules.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"

namespace {

// Name of the shared query in the data module; every method reaches the same set through it, so
// the page and the service share one current row.
const QString kOperatorQuery = QStringLiteral("fdUser");

// Codes compare without surrounding spaces or case, e.g. " Admin " and "admin" count as the same
// operator.
bool sameCode(const QString& a, const QString& b) { return a.trimmed().toLower() == b.trimmed().toLower(); }

}  // namespace

UserManagerService::UserManagerService(Tdm& dm) : dm_(dm), session_(dm.session()) {}

// Reads CurUserCode from the session on each call instead of keeping a copy.
QString UserManagerService::current() const { return session_.CurUserCode.trimmed(); }
bool UserManagerService::currentIsBuiltIn() const { return operator_rules::isBuiltInCode(current()); }

// Returns the set by reference, so assigning to the result, as closeOperators does, replaces the
// shared set itself.
DataSet& UserManagerService::operators() { return dm_.sharedQuery(kOperatorQuery); }

void UserManagerService::reloadOperators() {
    DataSet& set = operators();
    // Only these five columns are read, and ordering by code fixes the row order that select(row)
    // indexes.
    dm_.open(set, QStringLiteral("SELECT USERCODE, USERNAME, USESTATE, USERWENTI, USERNOTE FROM ZLUSERINFO "
                                 "ORDER BY USERCODE"));
    // STATETEXT is computed per row: USESTATE 1 gives the in-use text, and any other value,
    // including a null that toInt reads as 0, gives the stopped text.
    set.addComputedColumn(QStringLiteral("STATETEXT"), FieldType::String, [](const DataSet& s, int row) {
        return QVariant(s.value(row, QStringLiteral("USESTATE")).toInt() == 1 ? operator_rules::stateInUseText()
                                                                             : operator_rules::stateStoppedText());
    });
}

// An empty set has no columns, so hasSelection answers false until the next reload.
void UserManagerService::closeOperators() { operators() = DataSet(); }

bool UserManagerService::hasSelection() const {
    const DataSet& set = dm_.sharedQuery(kOperatorQuery);
    // A selection needs an opened set and a current row in 0..rowCount-1; a current row of -1, or
    // one equal to rowCount, counts as none.
    return set.columnCount() > 0 && set.currentRow() >= 0 && set.currentRow() < set.rowCount();
}

void UserManagerService::select(int row) {
    DataSet& set = operators();
    // Rows out of range are ignored, and the previous current row stays.
    if (row >= 0 && row < set.rowCount()) set.setCurrentRow(row);
}

QString UserManagerService::selectedCode() const {
    return hasSelection() ? dm_.sharedQuery(kOperatorQuery).value(QStringLiteral("USERCODE")).toString().trimmed()
                          : QString();
}

QString UserManagerService::selectedName() const {
    return hasSelection() ? dm_.sharedQuery(kOperatorQuery).value(QStringLiteral("USERNAME")).toString().trimmed()
                          : QString();
}

// Adding depends only on who is logged in, not on the selected row.
bool UserManagerService::mayAdd() const {
    if (!currentIsBuiltIn()) {
        ShowWarning(QStringLiteral("您不是系统管理员，不能新增操作员，请用系统管理员登陆再操作。"));
        return false;
    }
    return true;
}

bool UserManagerService::mayEdit() const {
    if (!hasSelection()) {
        ShowWarning(QStringLiteral("请选中表格中的操作员。"));
        return false;
    }
    // An operator who is not built-in may still edit his own row; the refusal comes only when the
    // selected code differs from his.
    if (!currentIsBuiltIn() && !sameCode(selectedCode(), current())) {
        ShowWarning(QStringLiteral("您不是系统管理员，不能修改其它操作员信息。"));
        return false;
    }
    return true;
}

bool UserManagerService::mayDelete() const {
    if (!hasSelection()) {
        ShowWarning(QStringLiteral("请选择一个操作员。"));
        return false;
    }
    if (!currentIsBuiltIn()) {
        ShowWarning(QStringLiteral("不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。"));
        return false;
    }
    // Checked in order: selection, built-in login, built-in selection, self; the first failing
    // check decides the warning.
    if (operator_rules::isBuiltInCode(selectedCode())) {
        ShowWarning(QStringLiteral("系统内置的管理员帐号不能删除。"));
        return false;
    }
    if (sameCode(selectedCode(), current())) {
        ShowWarning(QStringLiteral("该操作员目前正在使用中。不能删除。"));
        return false;
    }
    return true;
}

// Traced through the three checks, only a built-in login with a non-built-in selection passes;
// every other combination is refused with one of the three warnings.
bool UserManagerService::maySaveRights() const {
    const QString sel = selectedCode();
    if (operator_rules::isBuiltInCode(sel)) {
        ShowWarning(QStringLiteral("当前选中的为系统管理员，不能更改权限。"));
        return false;
    }
    if (!currentIsBuiltIn() && !sameCode(sel, current())) {
        ShowWarning(QStringLiteral("您不是系统管理员，不能修改其它操作员信息，请联系管理员来操作。"));
        return false;
    }
    // Nobody grants rights to himself: only the built-in operator, who needs none, saves rights.
    if (!currentIsBuiltIn()) {
        ShowWarning(QStringLiteral("您不是系统管理员，不能更改自己的权限，请联系管理员来操作。"));
        return false;
    }
    return true;
}

bool UserManagerService::mayCheckAll() const {
    const QString sel = selectedCode();
    // Unlike saving, checking all is allowed on one's own row; saveRights still refuses that
    // operator later.
    if (!currentIsBuiltIn() && !sameCode(sel, current())) {
        ShowWarning(QStringLiteral("您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。"));
        return false;
    }
    if (operator_rules::isBuiltInCode(sel)) {
        ShowWarning(QStringLiteral("当前选中的为系统管理员，具有最高权限，不需再执行此操作。"));
        return false;
    }
    return true;
}

bool UserManagerService::mayClearAll() const {
    const QString sel = selectedCode();
    if (!currentIsBuiltIn() && !sameCode(sel, current())) {
        ShowWarning(QStringLiteral("您不是管理员，不能更改其它操作员信息，请联系管理员来操作。"));
        return false;
    }
    if (operator_rules::isBuiltInCode(sel)) {
        ShowWarning(QStringLiteral("系统管理员为内置账号，不能修改权限。"));
        return false;
    }
    return true;
}

RightsTree UserManagerService::loadRights(const QString& code) {
    const QString c = code.trimmed();
    // An empty code, e.g. when nothing is selected, gives an empty tree without a query.
    if (c.isEmpty()) return RightsTree();
    // The scope object lives until the function returns, so it spans the query and the tree build.
    WaitScope wait{QString(), QString()};
    // Rows come ordered by UpKey, then MainKey, and fromRows receives them in that order.
    const DataSet rows = dm_.query(
        QStringLiteral("SELECT * FROM ZlUserModule WHERE UserCode=:sCode ORDER BY UpKey, MainKey"),
        {{QStringLiteral("sCode"), c}});
    return RightsTree::fromRows(rows);
}

bool UserManagerService::saveRights(const RightsTree& tree) {
    if (!maySaveRights()) return false;
    const QString code = selectedCode();
    // Answering no returns before any write.
    if (!AskYesNo(QStringLiteral("确定要更改操作员：") + selectedName() + QStringLiteral(" 的权限吗？"))) return false;
    QVector<QVariantMap> rows;
    // One parameter row per node in tree order: CANPOP 1 or 0 from the check, matched by MAINKEY
    // and the selected code.
    for (int index : tree.treeOrder()) {
        const RightsNode& node = tree.node(index);
        rows << QVariantMap{{QStringLiteral("p1"), node.checked ? 1 : 0},
                            {QStringLiteral("P2"), node.mainKey},
                            {QStringLiteral("P3"), code}};
    }
    try {
        dm_.inTransaction([&](fb::Transaction& tx) {
            // An empty tree writes nothing and still counts as a successful save.
            if (rows.isEmpty()) return;
            fb::Statement st(tx, QStringLiteral("UPDATE ZLUserModule SET CANPOP=:p1 WHERE MAINKEY=:P2 AND USERCODE=:P3"));
            // Any count from executeBatch other than rows.size() becomes an exception, which the
            // catch below reports as a failed save.
            if (st.executeBatch(rows) != rows.size()) throw std::runtime_error("rights rows changed meanwhile");
        });
    } catch (const std::exception&) {
        ShowError(QStringLiteral("保存操作员权限失败，请重试。"));
        return false;
    }
    ShowNotice(QStringLiteral("友情提示"), QStringLiteral("操作员权限已分配成功，该操作员在下次登陆系统后设置方可生效。"));
    return true;
}

bool UserManagerService::deleteSelected() {
    if (!mayDelete()) return false;
    const QString code = selectedCode();
    if (!AskYesNo(QStringLiteral("确定要从系统中删除操作员：") + selectedName() + QStringLiteral(" 吗？"))) return false;
    try {
        dm_.inTransaction([&](fb::Transaction& tx) {
            // Rights rows are deleted first, then the operator row; unless that second delete
            // affects exactly one row, the exception reaches the catch and the call answers false.
            tx.execute(QStringLiteral("DELETE FROM ZlUserModule WHERE UserCode=:sUserCode"),
                       {{QStringLiteral("sUserCode"), code}});
            if (tx.execute(QStringLiteral("DELETE FROM ZLUSERINFO WHERE USERCODE=:sUserCode"),
                           {{QStringLiteral("sUserCode"), code}}) != 1)
                throw std::runtime_error("the operator row is gone");
        });
    } catch (const std::exception&) {
        ShowError(QStringLiteral("删除失败，请重试。"));
        return false;
    }
    // After the database delete, the same row leaves the shared set, so the grid can be refilled
    // without a reload.
    DataSet& set = operators();
    set.removeRow(set.currentRow());
    ShowNotice(QStringLiteral("友情提示"), QStringLiteral("已成功删除该操作员。"));
    return true;
}
