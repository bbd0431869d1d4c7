/*
 * Provides the window-less list operations of the employee page: building the list and
 * class-filter SQL, deleting the current row, and rewriting every loaded row's mnemonic code. The
 * prompts go through ShowWarning, AskYesNo and ShowInfo, and the database work goes through dm_.
 * Database failures are caught here and shown, not passed to the caller.
 */
#include "masterdata/rules/employee_rules.h"

#include <QVector>

#include "core/pinyin_code.h"
#include "core/prompter.h"
#include "core/text_utils.h"
#include "data/data_module.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"

QString EmployeeListRules::ListSql(const QString& where) {
    // A blank or all-space condition becomes " WHERE 1=1" so that ORDER BY always follows a valid
    // clause. A non-blank condition is used as given, without trimming.
    const QString condition = where.trimmed().isEmpty() ? QStringLiteral(" WHERE 1=1") : where;
    return StripWhere(QStringLiteral("SELECT * FROM ZLEMPLOYEE")) + condition +
           QStringLiteral(" ORDER BY EMPCODE ASC");
}

QString EmployeeListRules::ClassWhere(const QString& idList) {
    // A blank ID list gives no condition, so the whole list is shown.
    if (idList.trimmed().isEmpty()) return QString();
    return QStringLiteral(" WHERE ClassID IN(") + idList + QLatin1Char(')');
}

bool EmployeeListRules::DeleteCurrent(const DataSet& list) {
    if (!HasRecords(list)) {
        ShowWarning(QStringLiteral("当前没有员工记录。"));
        return false;
    }
    if (!AskYesNo(QStringLiteral("是否真的要删除该员工资料。"))) return false;
    try {
        // Deletes by the trimmed EMPCODE of the current row, and reports true only when at least
        // one row was affected.
        return dm_.execute(
                   QStringLiteral("DELETE FROM ZLEMPLOYEE WHERE EMPCODE=:c"),
                   {{QStringLiteral("c"), list.value(QStringLiteral("EMPCODE")).toString().trimmed()}}) > 0;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + ErrorText(e));
        return false;
    }
}

void EmployeeListRules::RegenerateImCodes(const DataSet& list) {
    if (!HasRecords(list)) {
        ShowWarning(QStringLiteral("当前没有职员记录。"));
        return;
    }
    // Builds one parameter map per loaded row, with the mnemonic of the name as p1 and the trimmed
    // code as p2.
    QVector<QVariantMap> rows;
    for (int r = 0; r < list.rowCount(); ++r)
        rows.append({{QStringLiteral("p1"),
                      PinyinCode(list.value(r, QStringLiteral("EMPNAME")).toString()).trimmed()},
                     {QStringLiteral("p2"), list.value(r, QStringLiteral("EMPCODE")).toString().trimmed()}});
    try {
        dm_.inTransaction([&](fb::Transaction& tx) {
            fb::Statement st(tx, QStringLiteral("update zlemployee set imcode=:p1 where empcode=:p2"));
            const qint64 n = st.executeBatch(rows);
            // A short count, such as a row deleted elsewhere meanwhile, throws inside the
            // transaction. The exception leaves it and is shown by the catch below.
            if (n != rows.size())
                throw std::runtime_error(
                    QStringLiteral("更新了%1行，应为%2行。").arg(n).arg(rows.size()).toStdString());
        });
        ShowInfo(QStringLiteral("生成拼音简码成功。刷新数据后可看到效果"));
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("错误:") + ErrorText(e));
    }
}
