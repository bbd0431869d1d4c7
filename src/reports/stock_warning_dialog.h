#pragma once

#include "framework/base_window.h"

class DataGrid;
class QPushButton;
class Tdm;

// The stock-warning window TfrmShowStockWarning ("库存警报簿"): a read-only list of the stock rows of
// goods in use outside their limits, as the data module's warning query (Tdm::IfShowStockWarning)
// last returned them. "导出EXCEL(&E)" writes the list with the sheet name "StockWarning". Its column
// layout is restored when shown and stored when closed.
//
//   if (dm.IfShowStockWarning()) { TfrmShowStockWarning w(dm, this); w.exec(); }
class TfrmShowStockWarning : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmShowStockWarning(Tdm& dm, QWidget* parent = nullptr);

    // "导出EXCEL(&E)".
    void BitBtn1Click();

    DataGrid* DBGrid;
    QPushButton* BitBtn1;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    Tdm& dm_;
};
