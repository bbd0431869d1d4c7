#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "framework/base_window.h"

class DataGrid;
class DataSet;
class GridPager;
class PagingBar;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Tdm;

// The goods picker TfrmSelectSp ("商品选择"): goods in use only (stopped goods are never offered),
// one page at a time, each row with the stock quantity and price of one warehouse. A key search
// over code, name, specification, barcode, mnemonic, remark, brand and colour and a category of
// the tree replace each other. Several rows can be marked when the caller allows it.
//
// Use:
//   TfrmSelectSp picker(dm, warehouseName, /*multiSelect=*/true, this);
//   if (picker.ShowSpInfo("CK")) {              // modal; true when the operator chose
//       for (const QVariantMap& row : picker.selectedRows()) ...   // ZLSPINFO columns + SPQTY,
//   }                                                              // SPPRICE, CKNAME
//   picker.data() is the data module's shared query fdSelectSP; CloseData() empties it.
// A caller that has already opened data() with rows of its own (a line search) sets bIsSnScan
// before ShowSpInfo, and the picker shows those rows instead of loading the list.
class TfrmSelectSp : public TfrmBase {
    Q_OBJECT
public:
    TfrmSelectSp(Tdm& dm, const QString& ckName = QString(), bool multiSelect = true, QWidget* parent = nullptr);
    ~TfrmSelectSp() override;

    // Loads the tree and (unless bIsSnScan) the list, restores the layout, shows the price
    // column of the bill type ("RK" receipt price, "CK" issue price, else neither), without
    // showing the page.
    void Prepare(const QString& billType);
    // Prepare, then the page modally; answers FIsSelect.
    bool ShowSpInfo(const QString& billType);

    // The chosen rows, in the order marked (the current row when none was marked); empty when
    // the operator did not choose.
    QList<int> selectedRowIndexes() const;
    QList<QVariantMap> selectedRows() const;
    QStringList selectedCodes() const;
    // The shared picker query fdSelectSP.
    DataSet& data() const;
    // Empties the picker query (the caller does this once it has read the choice).
    void CloseData();

    // Loading: " AND ..." narrows the goods in use; a key is bound for KeyCondition.
    void RefreshRecord(const QString& extra, const QString& key = QString());
    // Enter in the key box.
    void SearchKey();
    void SelectClick();
    void SelectAllClick();
    void ClearAllClick();
    void AddClick();

    QString FCKName;
    bool bIsSnScan = false;
    QString FBillType;
    bool FIsSelect = false;

    QLineEdit* edtSpKey;
    QTreeWidget* tvClass;
    PagingBar* pnlPage;
    DataGrid* gdGrid;
    QPushButton* btnSelect;
    QPushButton* btnAdd;
    QPushButton* btnSelectAll;
    QPushButton* btnClearAll;
    QPushButton* btnClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void treeNodeChosen();
    void applyFormats();
    bool hasRows() const;

    Tdm& dm_;
    bool multiSelect_;
    GridPager* pager_;
};
