#pragma once

#include <QPointer>
#include <QWidget>

#include "bills/rules/bill_editor_choosers.h"

class Tdm;

// The pickers of the bill editors as windows: goods, trading units, employees, type lists,
// recent prices, source bills and the warehouse editor.
class DialogBillEditorChoosers : public BillEditorChoosers {
public:
    DialogBillEditorChoosers(Tdm& dm, QWidget* parent);

    QVector<GoodsChoice> chooseGoods(BillKind kind, const QString& warehouse, const DataSet* found) override;
    std::optional<UnitChoice> chooseUnit() override;
    QString chooseEmployee() override;
    QString chooseType(int typeCode) override;
    QString choosePrice(const QString& sql, const QString& where) override;
    QVector<BillLine> chooseSourceLines(BillKind sourceKind) override;
    void addWarehouse() override;

private:
    Tdm& dm_;
    QPointer<QWidget> parent_;
};
