/*
 * Runs the goods-list commands that change stored goods: the batch updates, mnemonic regeneration
 * and delete. Each command checks that the loaded page has rows, asks its questions, collects
 * SPCODE values from list_, and hands them to store_. On success it re-runs the page query with
 * the same page index. Failures are shown as messages and reported to the caller as false.
 */
#include "masterdata/rules/goods_list_actions.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/decimal.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "masterdata/rules/goods_input_rules.h"

namespace {

const QString kEmptyText = QStringLiteral("当前没有商品记录。");
const QString kBatchQuestion = QStringLiteral("是否执行批量操作，执行后将对当前表格中的数据进行设置。");

using Op = GoodsStore::BatchOperation;

}  // namespace

// The list counts as empty when the shared dataset has no records.
bool GoodsListActions::listEmpty() const { return !HasRecords(list_); }

// Fetches the same page again by the current page index, so the row window stays where it was.
void GoodsListActions::reload() { dm_.PageQuery(list_, list_.pageIndex()); }

QStringList GoodsListActions::CodesOf(const QList<int>& rows) const {
    QStringList codes;
    // The row indexes are grid positions, and their order and any duplicates are kept.
    for (int row : rows) codes << list_.value(row, QStringLiteral("SPCODE")).toString().trimmed();
    return codes;
}

QStringList GoodsListActions::AllCodes() const {
    QStringList codes;
    for (int row = 0; row < list_.rowCount(); ++row) {
        codes << list_.value(row, QStringLiteral("SPCODE")).toString().trimmed();
        // A long page stays responsive while its codes are collected.
        QCoreApplication::processEvents();
    }
    return codes;
}

// Gathers the value for the operation first, then the target codes, then applies the change in one
// store call. Every refusal or cancel returns false before anything is written.
bool GoodsListActions::Batch(Op operation, bool batchMode, const QList<int>& markedRows,
                             const CategoryPicker& pickCategory) {
    if (listEmpty()) {
        ShowWarning(kEmptyText);
        return false;
    }
    QVariant value;
    // For the limit operations the general confirmation comes before the prompt, in both modes. In
    // batch mode, the selected-rows question follows it later.
    if (operation == Op::UpperLimit || operation == Op::LowerLimit) {
        if (!AskYesNo(kBatchQuestion)) return false;
        QString typed;
        const QString prompt = operation == Op::UpperLimit ? QStringLiteral("请输入一个库存上限数值：")
                                                           : QStringLiteral("请输入一个库存下限数值：");
        const bool answered = prompter().inputText(QStringLiteral("请输入一个数值"), prompt, typed);
        // A cancelled prompt and an unparsable number both end in the same error message.
        const auto number = answered ? Decimal::parse(typed.trimmed()) : std::nullopt;
        if (!number) {
            ShowError(QStringLiteral("请输入一个合法的数值。"));
            return false;
        }
        value = QVariant::fromValue(*number);
    } else if (operation == Op::Category) {
        // Without a picker, or when the pick is blank, the call quietly returns false.
        const QString chosen = pickCategory ? pickCategory() : QString();
        if (chosen.trimmed().isEmpty()) return false;
        // The category is stored as its ID; a reference without a leading number gives 0.
        value = ClassIdOf(chosen);
    }

    QStringList codes;
    if (batchMode) {
        if (markedRows.isEmpty()) {
            ShowInfo(QStringLiteral("请选择需要操作的商品。"));
            return false;
        }
        if (!AskYesNo(QStringLiteral("是否真的要操作当前选中的商品资料。"))) return false;
        codes = CodesOf(markedRows);
    } else {
        // The limit operations were already confirmed above, so only the state and category
        // changes ask here.
        if (operation == Op::Stop || operation == Op::Start) {
            if (!AskYesNo(kBatchQuestion)) return false;
        } else if (operation == Op::Category) {
            if (!AskYesNo(QStringLiteral("是否对当前表格中的商品批量设置分类？"))) return false;
        }
        codes = AllCodes();
    }

    try {
        // For Stop and Start the value is ignored, because the store sets the state from the
        // operation itself.
        store_.ApplyBatch(operation, value, codes);
    } catch (const std::exception& e) {
        if (batchMode)
            ShowError(QStringLiteral("修改失败。错误信息：") + ErrorText(e));
        else
            ShowInfo(QStringLiteral("错误:") + ErrorText(e));
        // On failure the cursor moves to the first row and the page is not fetched again.
        list_.first();
        return false;
    }
    reload();
    ShowInfo(batchMode ? QStringLiteral("修改成功") : QStringLiteral("已设置成功"));
    return true;
}

// Sends untrimmed codes and names; the store trims them and derives each mnemonic from the name.
bool GoodsListActions::RegenerateMnemonics() {
    if (listEmpty()) {
        ShowWarning(kEmptyText);
        return false;
    }
    QList<QPair<QString, QString>> items;
    for (int row = 0; row < list_.rowCount(); ++row)
        items.append({list_.value(row, QStringLiteral("SPCODE")).toString(),
                      list_.value(row, QStringLiteral("SPNAME")).toString()});
    try {
        store_.RegenerateMnemonics(items);
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("错误:") + ErrorText(e));
        return false;
    }
    reload();
    ShowInfo(QStringLiteral("生成拼音简码成功"));
    return true;
}

// Batch mode asks first and then checks usage. Single-row mode checks usage first, so a used item
// is refused without a question.
bool GoodsListActions::Delete(bool batchMode, const QList<int>& markedRows) {
    if (listEmpty()) {
        ShowWarning(kEmptyText);
        return false;
    }
    const QString question = QStringLiteral("是否真的要删除当前选中的商品资料。");
    QStringList codes;
    try {
        if (batchMode) {
            if (markedRows.isEmpty()) {
                ShowInfo(QStringLiteral("请选择需要删除的商品。"));
                return false;
            }
            if (!AskYesNo(question)) return false;
            codes = CodesOf(markedRows);
            if (store_.IsUsed(codes)) {
                ShowInfo(QStringLiteral("所选商品已经在单据中录入使用，不能删除"));
                return false;
            }
        } else {
            // A current row of -1, meaning none, falls back to the first row.
            const int row = std::max(0, list_.currentRow());
            codes = CodesOf({row});
            if (store_.IsUsed(codes)) {
                ShowWarning(QStringLiteral("该商品已经开始使用，不能删除，如不使用请修改为停用状态。"));
                return false;
            }
            if (!AskYesNo(question)) return false;
        }
        // The delete checks the usage again inside its own statement: a bill saved meanwhile on
        // another workstation still keeps the goods item.
        if (store_.Delete(codes) == GoodsStore::DeleteResult::Used) {
            // Repeats the message of the earlier usage check for the same mode.
            if (batchMode)
                ShowInfo(QStringLiteral("所选商品已经在单据中录入使用，不能删除"));
            else
                ShowWarning(QStringLiteral("该商品已经开始使用，不能删除，如不使用请修改为停用状态。"));
            return false;
        }
    } catch (const std::exception& e) {
        // Covers failures of both the usage query and the delete.
        ShowError(QStringLiteral("删除失败。错误信息：") + ErrorText(e));
        return false;
    }
    // Success shows no message; only the page is fetched again.
    reload();
    return true;
}
