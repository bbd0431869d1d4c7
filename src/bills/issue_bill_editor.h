#pragma once

#include "bills/bill_editor_base.h"

// TfrmSXCHBill: the editor of one issue bill (商品出库单), goods leaving a warehouse for a unit.
class TfrmSXCHBill : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmSXCHBill(Tdm& dm, BillEditorChoosers* choosers = nullptr, QWidget* parent = nullptr);

protected:
    QString rightsModule() const override { return QStringLiteral("mmSXCH"); }
    QString billTitle() const override { return QStringLiteral("商品出库单"); }
    QString sourceCommandText() const override { return QStringLiteral("从入库单中选择"); }
};
