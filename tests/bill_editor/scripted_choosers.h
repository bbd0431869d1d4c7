#pragma once

// Pickers that answer from queues, for driving the bill editors without windows.

#include <QQueue>
#include <QStringList>
#include <optional>

#include "bills/rules/bill_editor_choosers.h"
#include "data/dataset.h"

class ScriptedChoosers : public BillEditorChoosers {
public:
    // Goods: the codes to choose; from the rows the editor found, or else from allGoods.
    QQueue<QStringList> goods;
    DataSet allGoods;
    QQueue<std::optional<UnitChoice>> units;
    QQueue<QString> employees;
    QQueue<QString> types;
    QQueue<QString> prices;
    QQueue<QVector<BillLine>> sourceLines;

    int goodsCalls = 0;
    int foundRows = -1;  // rows the editor found for the last goods call (-1: none given)
    QList<int> typeCodes;
    QString lastPriceSql;
    QList<BillKind> sourceKinds;

    QVector<GoodsChoice> chooseGoods(BillKind, const QString&, const DataSet* found) override {
        ++goodsCalls;
        foundRows = found ? found->rowCount() : -1;
        if (goods.isEmpty()) return {};
        const QStringList codes = goods.dequeue();
        const DataSet& from = found ? *found : allGoods;
        QVector<GoodsChoice> out;
        for (const QString& code : codes) {
            const int row = from.locate(QStringLiteral("SPCODE"), code);
            if (row >= 0) out.append(GoodsChoice::fromRow(from, row));
        }
        return out;
    }
    std::optional<UnitChoice> chooseUnit() override {
        return units.isEmpty() ? std::nullopt : units.dequeue();
    }
    QString chooseEmployee() override { return employees.isEmpty() ? QString() : employees.dequeue(); }
    QString chooseType(int code) override {
        typeCodes.append(code);
        return types.isEmpty() ? QString() : types.dequeue();
    }
    QString choosePrice(const QString& sql, const QString&) override {
        lastPriceSql = sql;
        return prices.isEmpty() ? QString() : prices.dequeue();
    }
    QVector<BillLine> chooseSourceLines(BillKind kind) override {
        sourceKinds.append(kind);
        return sourceLines.isEmpty() ? QVector<BillLine>() : sourceLines.dequeue();
    }
    void addWarehouse() override {}
};
