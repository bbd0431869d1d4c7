#pragma once

#include <QString>
#include <QVector>

#include "data/write_conflict.h"

class Tdm;

// A stock row as the stock view loaded it: warehouse and goods code.
struct StockRowKey {
    QString warehouse;
    QString code;
};

// The repair commands of the stock view's "更多" menu: set the average cost of the current row or of
// every loaded row, recompute the quantities of the loaded rows from all approved bills, delete the
// current row. They act on the rows loaded in the page (the current page), never touch bills and
// never reload the list: each success message tells the operator to press Refresh. Every question
// and message goes through the Prompter; every database error is caught and reported, and the list
// is left as it was.
//
// The recomputation runs in one transaction that first locks the stock rows it rewrites (the
// posting's row lock, in warehouse and goods-code order), then reads the approved movements of those
// rows with bound values, a warehouse and at most 1000 goods codes per statement, and writes them.
// A posting on another workstation therefore either finished before (and is counted) or waits and
// applies its change on top of the new quantity.
class StockMaintenance {
public:
    // Rows loaded in the grid, in grid order, and the index of the current one (-1: none); writes
    // wait for rows other workstations hold as the data module's conflict policy says.
    StockMaintenance(Tdm& dm, QVector<StockRowKey> loaded, int current);
    StockMaintenance(Tdm& dm, QVector<StockRowKey> loaded, int current, ConflictPolicy policy);

    // Each returns true when it wrote to the database.
    bool SetCustomCost();         // "自定义设置当前库存成本" (N3Click)
    bool SetPresetCost();         // "设置当前库存成本为预设进价" (N4Click)
    bool SetLastReceiptCost();    // "设置当前成本为最后一次入库价" (N5Click)
    bool BatchPresetCost();       // "批量设置库存成本" / "设置为预设入库价" (N7Click)
    bool BatchLastReceiptCost();  // "批量设置库存成本" / "设置为最后一次入库价" (N8Click)
    bool RecomputeQuantities();   // "重新计算当前库存数量" (N10Click)
    bool DeleteCurrentRow();      // "删除选中的库存记录" (N11Click)

    // Loaded rows above which the recomputation asks first.
    static constexpr int kRecomputeAskAbove = 500;

private:
    bool hasCurrent() const;
    const StockRowKey& current() const { return loaded_.at(current_); }
    // " (当前页已载入的 n 条库存记录)": the batch commands say what they act on.
    QString loadedNote() const;
    bool updateCurrentPrice(const QString& sql, const QVariantMap& params, const QString& success);

    Tdm& dm_;
    QVector<StockRowKey> loaded_;
    int current_;
    ConflictPolicy policy_;
};
