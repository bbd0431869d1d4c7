#pragma once

#include "framework/query_not_left_manager_page.h"
#include "reports/rules/report_runner.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class SearchFieldBox;
class StockMaintenance;
class StockTipPanel;
class Tdm;

// The stock view TfrmViewStock ("库存查看"): the stock rows of every warehouse with their goods, by
// warehouse and goods code, one page at a time, with the stock value of each row. The category
// tree, the warehouse box and the search (field, text, "精确查询") each replace the previous filter;
// the options iShowZero and SpState always apply. "数量小于" draws the rows of goods in use below a
// quantity in red; stopped goods are grey. "库存提醒" counts the loaded rows outside their limits
// or shows the warning window, "更多" carries the stock maintenance commands (StockMaintenance),
// which act on the loaded rows. The footer sums the loaded page; the row "全部合计" sums the whole
// filtered stock.
class TfrmViewStock : public TfrmBaseQueryNotLeftManager {
    Q_OBJECT
public:
    explicit TfrmViewStock(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmViewStock() override;

    // The page the main window shows, nullptr when none is open.
    static TfrmViewStock* openInstance();

    void RefreshRecord() override;
    void PrintRecord() override;

    // The handlers of the page.
    void btnSearchClick();
    void cbbStockChange();
    void tvSpClassChange();
    void N12Click();  // 库存汇总提醒
    void N13Click();  // 库存明细提醒

    const report::ReportTotals& resultTotals() const { return totals_; }

    QTreeWidget* tvSpClass;
    QComboBox* cbbStock;
    SearchFieldBox* cbbField;
    QLineEdit* edtKey;
    QCheckBox* cbxLike;
    QPushButton* btnSearch;
    QLineEdit* edtQty;
    QToolButton* btnTip;
    QAction* N12;
    QAction* N13;
    StockTipPanel* pnlTip;
    QLabel* lbNormal;
    QLabel* lbStopped;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N7;
    QAction* N8;
    QAction* N10;
    QAction* N11;

protected:
    void FormCreate() override;

private:
    void buildSearchBar();
    void buildMenus();
    void fillFields();
    void refillWarehouses();
    // LoadStockData: the filters in request plus the two options; false when it failed (the list
    // keeps its rows and the error was shown).
    bool LoadStockData(report::ReportRequest request);
    // The warehouse box's filter when it holds a name.
    void addWarehouse(report::ReportRequest& request) const;
    QColor rowColor(const DataSet& set, int row) const;
    void runMaintenance(bool (StockMaintenance::*command)());

    report::ReportRunner runner_;
    report::ReportTotals totals_;
};
