#pragma once

#include <QString>

#include "framework/base_window.h"

class DataGrid;
class DataSet;
class QDateEdit;
class QPushButton;
class Tdm;

// The recent-price picker TfrmQueryPrice ("近期价格比较"): unit prices of earlier bills in a date
// range, narrowed by the caller's condition (bill kind, goods code, trading unit). FstrPrice is
// the chosen SpPrice as decimal text, empty until a price is chosen.
//
// Use:
//   TfrmQueryPrice prices(dm, this);
//   prices.Open(sqlSelectingBillCodeDDateBillManSpPrice, " WHERE a.BillType='CK' AND b.SpCode=...");
//   prices.exec();
//   if (!prices.FstrPrice.isEmpty()) ... the price cell gets it
class TfrmQueryPrice : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmQueryPrice(Tdm& dm, QWidget* parent = nullptr);

    // Sets the price query's text and the condition (beginning with " WHERE ", bill headers
    // aliased a) and runs it once over the current month.
    void Open(const QString& sql, const QString& where);
    // The shared price query fdQueryPrice.
    DataSet& data() const;

    // "查询": the condition and the dates of the two pickers.
    void QueryClick();
    // "选择价格" and a double click.
    void SelectClick();

    QString sWhere;
    QString FstrPrice;

    QDateEdit* dt1;
    QDateEdit* dt2;
    QPushButton* btnQuery;
    QPushButton* btnSelect;
    DataGrid* gdGrid;

private:
    Tdm& dm_;
};
