#pragma once

#include "bills/bill_editor_base.h"

// TfrmCKJHBill: the editor of one receipt bill (商品入库单), goods arriving from a unit. It never
// asks about stock; approval raises the stock and re-averages its price.
class TfrmCKJHBill : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmCKJHBill(Tdm& dm, BillEditorChoosers* choosers = nullptr, QWidget* parent = nullptr);

protected:
    QString rightsModule() const override { return QStringLiteral("mmCKJH"); }
    QString billTitle() const override { return QStringLiteral("商品入库单"); }
    QString sourceCommandText() const override { return QStringLiteral("从出库单中选择"); }
};
