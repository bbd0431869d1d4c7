/*
 * List operations of the trading-unit page on ZLCUSTOM. They build the list statement and its
 * category filter, delete the current row only when no BUSBILL header names it, and rewrite every
 * loaded row's mnemonic from its name. Delete and regeneration catch exceptions and show them
 * rather than pass them up.
 */
#include "masterdata/rules/partner_rules.h"

#include <QVector>

#include "core/pinyin_code.h"
#include "core/prompter.h"
#include "core/text_utils.h"
#include "data/data_module.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"

QString PartnerListRules::ListSql(const QString& where) {
    // An empty filter becomes " WHERE 1=1", so ClassWhere's empty result for the root still yields
    // a WHERE clause.
    const QString condition = where.trimmed().isEmpty() ? QStringLiteral(" WHERE 1=1") : where;
    return StripWhere(QStringLiteral("SELECT * FROM ZLCUSTOM")) + condition +
           QStringLiteral(" ORDER BY CUSCODE ASC");
}

QString PartnerListRules::ClassWhere(const QString& idList) {
    if (idList.trimmed().isEmpty()) return QString();
    // idList enters the statement as given; for example, "3,7" gives " WHERE ClassID IN(3,7)".
    return QStringLiteral(" WHERE ClassID IN(") + idList + QLatin1Char(')');
}

bool PartnerListRules::IsUsed(const QString& code) {
    return !dm_.query(QStringLiteral("SELECT FIRST 1 CUSCODE FROM BUSBILL WHERE CUSCODE=:c"),
                      {{QStringLiteral("c"), code.trimmed()}})
                .isEmpty();
}

bool PartnerListRules::DeleteCurrent(const DataSet& list) {
    if (!HasRecords(list)) {
        ShowWarning(QStringLiteral("当前没有记录。"));
        return false;
    }
    const QString code = list.value(QStringLiteral("CUSCODE")).toString().trimmed();
    const QString usedText = QStringLiteral("该往来单位已经开始使用，不能删除，如不使用请修改为停用状态。");
    try {
        if (IsUsed(code)) {
            ShowWarning(usedText);
            return false;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的信息。"))) return false;
        // The usage condition goes with the delete, so a bill saved meanwhile still protects the unit.
        const qint64 n = dm_.execute(QStringLiteral("DELETE FROM ZLCUSTOM WHERE CUSCODE=:c AND NOT EXISTS "
                                                    "(SELECT 1 FROM BUSBILL WHERE BUSBILL.CUSCODE=:c)"),
                                     {{QStringLiteral("c"), code}});
        // No deleted row with a bill now present means a bill was saved after the first check. No
        // deleted row and no bill returns false without a message.
        if (n == 0 && IsUsed(code)) {
            ShowWarning(usedText);
            return false;
        }
        return n > 0;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + ErrorText(e));
        return false;
    }
}

void PartnerListRules::RegenerateImCodes(const DataSet& list) {
    if (!HasRecords(list)) {
        ShowWarning(QStringLiteral("当前没有往来单位记录。"));
        return;
    }
    QVector<QVariantMap> rows;
    for (int r = 0; r < list.rowCount(); ++r)
        rows.append({{QStringLiteral("p1"),
                      PinyinCode(list.value(r, QStringLiteral("CUSNAME")).toString()).trimmed()},
                     {QStringLiteral("p2"), list.value(r, QStringLiteral("CUSCODE")).toString().trimmed()}});
    try {
        dm_.inTransaction([&](fb::Transaction& tx) {
            fb::Statement st(tx, QStringLiteral("update zlcustom set imcode=:p1 where cuscode=:p2"));
            const qint64 n = st.executeBatch(rows);
            // Each key should update exactly one row. Another count throws, so the error is shown
            // instead of the success message.
            if (n != rows.size())
                throw std::runtime_error(
                    QStringLiteral("更新了%1行，应为%2行。").arg(n).arg(rows.size()).toStdString());
        });
        ShowInfo(QStringLiteral("生成拼音简码成功。刷新后可看到效果"));
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("错误:") + ErrorText(e));
    }
}
