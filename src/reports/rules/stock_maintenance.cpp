/*
 * Carries out the stock page's maintenance actions on STOCKINFO rows: setting costs, recomputing
 * quantities from approved bills and deleting a row. Rows are known only by warehouse and goods
 * code. loaded_ holds the keys of the page's loaded rows, and current_ is the index of the
 * selected one. Each action checks that a row is selected, asks the operator, runs its SQL through
 * the Tdm, reports the outcome itself and returns whether stock changed. Batch actions cover every
 * loaded row, never the whole table, and send their writes through executeAll, which throws
 * RowsMissing when fewer rows change than were sent.
 */
#include "reports/rules/stock_maintenance.h"

#include <QCoreApplication>
#include <QMap>
#include <algorithm>

#include "core/decimal.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/fb/connection.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "framework/rules/error_text.h"

namespace {

const QString kNoStock = QStringLiteral("没有库存数据。");
const QString kCostFailed = QStringLiteral("修改成本失败。");
const QString kRowGone = QStringLiteral("该库存记录已不存在，请点刷新按钮获取最新数据。");

// Both updates key on the trimmed warehouse name and goods code that keyParams binds.
const QString kUpdatePrice =
    QStringLiteral("update STOCKINFO set SpPrice=:spprice where CKNAME=:sName and spcode=:sCode");
// Copies the goods' SpInPrice from ZlSpInfo into the stock row's SpPrice through a subquery on
// SpCode.
const QString kUpdatePreset = QStringLiteral(
    "UPDATE StockInfo a set a.SpPrice=(Select SpInPrice FROM ZlSpInfo b  where a.SpCode=b.SpCode) "
    "WHERE a.SpCode=:sCode and a.CKNAME=:sName");
// The last approved receipt of the goods into the warehouse: latest INPUTDATE; bill code and line
// decide between receipts entered in the same second.
const QString kLastReceipt = QStringLiteral(
    "select FIRST 1 b.%1 from BusBill a, BusBill_2 b  WHERE a.BillType=:BillType AND a.BillCode=b.BillCode "
    "and a.ISSH=TRUE and a.CKNAME=:sName and b.SpCode=:sCode order by a.InputDate DESC, a.BillCode DESC, "
    "b.SH DESC");

// Approved receipts minus approved issues of some goods in one warehouse, over all dates.
const QString kMovements = QStringLiteral(
    "SELECT l.SPCODE, SUM(CASE WHEN h.BILLTYPE='RK' THEN l.SPQTY ELSE 0-l.SPQTY END) AS SPQTY "
    "FROM BUSBILL h, BUSBILL_2 l WHERE h.BILLCODE=l.BILLCODE AND h.ISSH=TRUE AND h.BILLTYPE IN ('RK','CK') "
    "AND h.CKNAME=:sName AND l.SPCODE IN (%1) GROUP BY l.SPCODE");
// The number of codes in one IN list of kMovements; a warehouse with more codes needs several
// statements.
constexpr int kCodesPerStatement = 1000;

// Trims both parts; sName and sCode are the parameter names every statement here uses.
QVariantMap keyParams(const StockRowKey& row) {
    return {{QStringLiteral("sName"), row.warehouse.trimmed()},
            {QStringLiteral("sCode"), row.code.trimmed()}};
}

// A batch that changed another number of rows than it was sent is a failure (a row was deleted meanwhile).
class RowsMissing : public std::runtime_error {
public:
    // missing is sent minus changed, so 10 rows sent and 8 changed give 2.
    explicit RowsMissing(qint64 missing)
        : std::runtime_error(QStringLiteral("有 %1 条库存记录已不存在，请点刷新按钮获取最新数据。")
                                 .arg(missing)
                                 .toStdString()) {}
};

// An empty batch prepares no statement and counts as success. Otherwise any count other than the
// batch size throws, so one vanished row fails the whole batch.
void executeAll(fb::Transaction& tx, const QString& sql, const QVector<QVariantMap>& rows) {
    if (rows.isEmpty()) return;
    fb::Statement statement(tx, sql);
    const qint64 changed = statement.executeBatch(rows);
    if (changed != rows.size()) throw RowsMissing(rows.size() - changed);
}

}  // namespace

// Takes the conflict policy from the data module.
StockMaintenance::StockMaintenance(Tdm& dm, QVector<StockRowKey> loaded, int current)
    : StockMaintenance(dm, std::move(loaded), current, dm.conflictPolicy()) {}

StockMaintenance::StockMaintenance(Tdm& dm, QVector<StockRowKey> loaded, int current, ConflictPolicy policy)
    : dm_(dm), loaded_(std::move(loaded)), current_(current), policy_(policy) {}

// A current_ outside loaded_, such as -1 for no selection, means there is no current row; every
// action checks this first.
bool StockMaintenance::hasCurrent() const { return current_ >= 0 && current_ < loaded_.size(); }

// Appended to the batch questions so the operator sees that only the loaded rows are touched.
QString StockMaintenance::loadedNote() const {
    return QStringLiteral("\n（只处理当前页已载入的 %1 条库存记录）").arg(loaded_.size());
}

bool StockMaintenance::updateCurrentPrice(const QString& sql, const QVariantMap& params,
                                          const QString& success) {
    try {
        // Zero changed rows means the stock row was deleted after the page loaded.
        if (dm_.execute(sql, params) == 0) {
            ShowWarning(kCostFailed + kRowGone);
            return false;
        }
    } catch (const std::exception& e) {
        ShowWarning(kCostFailed + ErrorText(e));
        return false;
    }
    ShowInfo(success);
    return true;
}

bool StockMaintenance::SetCustomCost() {
    if (!hasCurrent()) {
        ShowWarning(kNoStock);
        return false;
    }
    QString typed;
    if (!prompter().inputText(QStringLiteral("请输入成本"), QStringLiteral("请输入成本价"), typed))
        return false;
    // Cancel or blank input ends quietly, with no message.
    if (typed.trimmed().isEmpty()) return false;
    const auto number = Decimal::parse(typed);
    if (!number) {
        ShowInfo(QStringLiteral("请输入合法数字。"));
        return false;
    }
    // The price is stored as the price display format shows it.
    const auto price = Decimal::parse(number->format(dm_.session().PriceSet));
    if (!AskYesNo(QStringLiteral("确定要设置当前的库存成本吗？"))) return false;
    QVariantMap params = keyParams(current());
    // The bound price is the formatted value parsed again, so a "0.00" PriceSet yields a price
    // with two decimals.
    params.insert(QStringLiteral("spprice"), QVariant::fromValue(*price));
    return updateCurrentPrice(kUpdatePrice, params,
                              QStringLiteral("商品编码： ") + current().code.trimmed() +
                                  QStringLiteral(" 的平均成本价修改成功，点刷新按钮获取最新数据。"));
}

bool StockMaintenance::SetPresetCost() {
    if (!hasCurrent()) {
        ShowWarning(kNoStock);
        return false;
    }
    if (!AskYesNo(QStringLiteral("是否设置当前选中的库存成本价为商品资料中的预设入库价？"))) return false;
    return updateCurrentPrice(kUpdatePreset, keyParams(current()),
                              QStringLiteral("商品编码： ") + current().code.trimmed() +
                                  QStringLiteral(" 的商品成本价修改成功，点刷新按钮获取最新数据。"));
}

bool StockMaintenance::SetLastReceiptCost() {
    if (!hasCurrent()) {
        ShowWarning(kNoStock);
        return false;
    }
    if (!AskYesNo(QStringLiteral("确定要设置当前库存成本为最后一次入库价吗？"))) return false;
    bool found = false;
    try {
        // The receipt lookup and the update run in one transaction. found is set before the
        // update, so a missing receipt and a failed update are reported differently.
        dm_.inTransaction([&](fb::Transaction& tx) {
            QVariantMap params = keyParams(current());
            params.insert(QStringLiteral("BillType"), QStringLiteral("RK"));
            // Takes the JKPrice of the latest approved RK line for this warehouse and goods code.
            const DataSet last = tx.query(kLastReceipt.arg(QStringLiteral("JKPrice")), params);
            found = !last.isEmpty();
            // Without a receipt nothing is written, and the operator is told after the
            // transaction.
            if (!found) return;
            QVariantMap update = keyParams(current());
            update.insert(QStringLiteral("spprice"), last.value(0, 0));
            // A stock row deleted meanwhile raises RowsMissing(1), which is reported as a cost
            // failure.
            if (tx.execute(kUpdatePrice, update) == 0) throw RowsMissing(1);
        });
    } catch (const std::exception& e) {
        ShowWarning(kCostFailed + ErrorText(e));
        return false;
    }
    if (!found) {
        ShowInfo(QStringLiteral("没有入库记录"));
        return false;
    }
    ShowInfo(QStringLiteral("当前库存成本价已更新为最后一次入库价。点刷新按钮获取最新数据。"));
    return true;
}

bool StockMaintenance::BatchPresetCost() {
    if (!hasCurrent()) {
        ShowWarning(kNoStock);
        return false;
    }
    if (!AskYesNo(QStringLiteral("是否批量设置库存成本价为商品资料中的预设进价？") + loadedNote()))
        return false;
    QVector<QVariantMap> rows;
    // One key per loaded row, sent as a single batch; one missing row fails them all.
    for (const StockRowKey& row : loaded_) rows << keyParams(row);
    try {
        dm_.inTransaction([&](fb::Transaction& tx) { executeAll(tx, kUpdatePreset, rows); });
    } catch (const std::exception& e) {
        ShowWarning(kCostFailed + ErrorText(e));
        return false;
    }
    ShowInfo(QStringLiteral("成本价修改成功，点刷新按钮获取最新数据。"));
    return true;
}

bool StockMaintenance::BatchLastReceiptCost() {
    if (!hasCurrent()) {
        ShowWarning(kNoStock);
        return false;
    }
    if (!AskYesNo(QStringLiteral("确定要批量修改成本价为最后一次入库价吗？") + loadedNote())) return false;
    try {
        dm_.inTransaction([&](fb::Transaction& tx) {
            // One statement is prepared once and rerun for each row: BillType stays bound and only
            // the keys change. This lookup reads the receipt line's SpPrice.
            fb::Statement last(tx, kLastReceipt.arg(QStringLiteral("SpPrice")));
            last.bind(QStringLiteral("BillType"), QStringLiteral("RK"));
            QVector<QVariantMap> updates;
            for (const StockRowKey& row : loaded_) {
                last.bind(keyParams(row));
                last.execute();
                // Rows without an approved receipt are left out of the updates and keep their
                // cost.
                if (last.next()) {
                    QVariantMap update = keyParams(row);
                    update.insert(QStringLiteral("spprice"), last.value(0));
                    updates << update;
                }
                // Closing the cursor lets the same statement execute again for the next row.
                last.closeCursor();
                // The window stays responsive while the rows are read.
                QCoreApplication::processEvents();
            }
            // All prices are written in one batch after every lookup, inside the same transaction.
            executeAll(tx, kUpdatePrice, updates);
        });
    } catch (const std::exception& e) {
        ShowWarning(kCostFailed + ErrorText(e));
        return false;
    }
    ShowInfo(QStringLiteral("批量修改成本价成功。点击刷新按钮获取最新数据"));
    return true;
}

bool StockMaintenance::RecomputeQuantities() {
    if (!hasCurrent()) {
        ShowInfo(QStringLiteral("当前没有数据。"));
        return false;
    }
    // The question appears only above kRecomputeAskAbove loaded rows; declining ends without a
    // message.
    if (loaded_.size() > kRecomputeAskAbove &&
        !AskYesNo(QStringLiteral(
            "当前计算记录大于500条，建议按分类或查询出所需的记录执行计算，是否继续计算当前的库存记录？")))
        return false;

    // Locked in warehouse and goods-code order: a posting locks the rows of its one warehouse in
    // goods-code order, so the two never wait for each other in a circle.
    QVector<StockRowKey> byKey = loaded_;
    // Keys are trimmed before sorting, so the order and the grouping use the same values the
    // statements bind.
    for (StockRowKey& k : byKey) k = StockRowKey{k.warehouse.trimmed(), k.code.trimmed()};
    std::sort(byKey.begin(), byKey.end(), [](const StockRowKey& a, const StockRowKey& b) {
        return a.warehouse != b.warehouse ? a.warehouse < b.warehouse : a.code < b.code;
    });
    // QMap keeps the warehouses sorted, and each warehouse's codes stay in the sorted order built
    // above.
    QMap<QString, QStringList> codesByWarehouse;
    for (const StockRowKey& k : byKey) codesByWarehouse[k.warehouse] << k.code;

    int computed = 0;
    QString failure;
    {
        WaitScope wait(QStringLiteral("下载数据"), QStringLiteral("正在计算库存，请稍后..."));
        try {
            // Its own transaction, waiting for held stock rows as long as the policy says.
            ConflictRunner runner(policy_);
            dm_.withConnection([&](fb::Connection& connection) {
                // The transaction's lock wait comes from the runner, so a row held elsewhere is
                // waited for only as long as the policy allows.
                fb::Transaction tx(connection, fb::Transaction::Access::ReadWrite, runner.lockWaitSeconds());
                // Reset at the start of the callback, so the count reported is only ever set after
                // a commit.
                computed = 0;
                fb::Statement lock(tx, QStringLiteral("SELECT SPQTY FROM STOCKINFO WHERE CKNAME=:sName AND "
                                                      "SPCODE=:sCode WITH LOCK"));
                // Every stock row is locked in sorted order before any quantity is read; the
                // cursor is fetched to its end so the row is actually locked.
                for (const StockRowKey& k : byKey) {
                    lock.bind(keyParams(k));
                    runner.statement([&] {
                        lock.execute();
                        while (lock.next()) {
                        }
                        return 0;
                    });
                }
                // warehouse -> goods code -> approved quantity
                QMap<QString, QMap<QString, QVariant>> moved;
                // Sums are read per warehouse in chunks of kCodesPerStatement codes, and the names
                // :c0, :c1, ... restart in each chunk; 2300 codes give statements of 1000, 1000
                // and 300.
                for (auto w = codesByWarehouse.cbegin(); w != codesByWarehouse.cend(); ++w) {
                    const QStringList& codes = w.value();
                    for (int from = 0; from < codes.size(); from += kCodesPerStatement) {
                        QVariantMap params{{QStringLiteral("sName"), w.key()}};
                        QStringList names;
                        for (int i = from; i < std::min<int>(codes.size(), from + kCodesPerStatement); ++i) {
                            names << QStringLiteral(":c%1").arg(i - from);
                            params.insert(QStringLiteral("c%1").arg(i - from), codes.at(i));
                        }
                        const DataSet sums = tx.query(kMovements.arg(names.join(QLatin1Char(','))), params);
                        // Each result row holds a goods code and its approved receipts minus
                        // issues, e.g. RK 10 and CK 3 give 7.
                        for (int r = 0; r < sums.rowCount(); ++r)
                            moved[w.key()].insert(sums.value(r, 0).toString(), sums.value(r, 1));
                    }
                }
                // Written in the order of the loaded rows; rows without approved bills keep their quantity.
                QVector<QVariantMap> updates;
                // Codes with no approved RK or CK bill have no entry and are skipped.
                for (const StockRowKey& row : loaded_) {
                    const auto inWarehouse = moved.constFind(row.warehouse.trimmed());
                    if (inWarehouse == moved.constEnd() || !inWarehouse->contains(row.code.trimmed()))
                        continue;
                    QVariantMap update = keyParams(row);
                    update.insert(QStringLiteral("sQty"), inWarehouse->value(row.code.trimmed()));
                    updates << update;
                }
                // A stock row deleted since loading throws RowsMissing here, so the commit below
                // is not reached.
                executeAll(
                    tx,
                    QStringLiteral("UPDATE StockInfo SET SpQty=:sQty WHERE CKNAME=:sName AND SpCode=:sCode"),
                    updates);
                tx.commit();
                // Counts only the rows actually written, which can be fewer than loaded_.
                computed = updates.size();
            });
        } catch (const std::exception& e) {
            failure = ErrorText(e);
        }
    }
    // The wait scope has closed before either message is shown.
    if (!failure.isEmpty()) {
        ShowWarning(QStringLiteral("重新计算库存数量失败，库存未作任何修改。") + failure);
        return false;
    }
    ShowInfo(QStringLiteral("已完成") + QString::number(computed) +
             QStringLiteral("条库存记录的计算，请点击刷新按钮查看数据") +
             QStringLiteral("\n（计算范围：当前页已载入的 %1 条库存记录）").arg(loaded_.size()));
    return true;
}

bool StockMaintenance::DeleteCurrentRow() {
    if (!hasCurrent()) {
        ShowWarning(QStringLiteral("当前没有库存记录可操作。"));
        return false;
    }
    // Any bill line of this goods in this warehouse blocks deletion, whatever its bill type and
    // whether or not it is approved.
    const QString kUsed = QStringLiteral(
        "SELECT First 1 a.CKNAME FROM BusBill a, BusBill_2 b WHERE a.billcode=b.billcode and a.CKNAME=:sName "
        "and "
        "b.spcode=:sCode");
    const QString kInUse = QStringLiteral("已有单据在引用了此件商品，不能删除。");
    const QVariantMap key = keyParams(current());
    try {
        // Checked before the question, so the operator is never asked about a row that cannot be
        // deleted.
        if (!dm_.query(kUsed, key).isEmpty()) {
            ShowInfo(kInUse);
            return false;
        }
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("删除库存记录失败。") + ErrorText(e));
        return false;
    }
    if (!AskYesNo(QStringLiteral("确定要删除此库存记录？删除后不能恢复。"))) return false;
    bool usedMeanwhile = false;
    try {
        // A bill saved while the question was open still stops the deletion.
        dm_.inTransaction([&](fb::Transaction& tx) {
            // Checked again inside the same transaction, just before the delete.
            usedMeanwhile = !tx.query(kUsed, key).isEmpty();
            if (!usedMeanwhile)
                tx.execute(QStringLiteral("DELETE FROM STOCKINFO WHERE CKNAME=:sName AND SPCODE=:sCode"),
                           key);
        });
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("删除库存记录失败。") + ErrorText(e));
        return false;
    }
    if (usedMeanwhile) {
        ShowInfo(kInUse);
        return false;
    }
    ShowInfo(QStringLiteral("此库存记录已删除，请点击刷新按钮查看最新库存状况。"));
    return true;
}
