#pragma once

#include "data/dataset.h"
#include "framework/base_window.h"
#include "masterdata/rules/type_list_rules.h"

class DataGrid;
class QPushButton;
class Tdm;

// The type-list page TfrmGroup: manages and picks the words of one ZLTYPE list (colours,
// brands, units, ...). ShowME(code) shows it modally and answers the chosen word:
//
//   TfrmGroup group(dm, this);
//   const QString word = group.ShowME(1);   // empty when closed without a choice
//
// The main-menu items ignore the answer and use the page only to manage the list.
class TfrmGroup : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmGroup(Tdm& dm, QWidget* parent = nullptr);

    QString ShowME(int typeCode);
    // The steps of ShowME before showing: code, caption, list.
    void Prepare(int typeCode);
    void LoadList();

    // The buttons.
    void AddClick();
    void EditClick();
    void DeleteClick();
    void SelectClick();

    int FTableType = 0;
    QString FClassName;
    DataSet& list();

    DataGrid* DBGrid;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDel;
    QPushButton* btnClose;
    QPushButton* btnSelect;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    Tdm& dm_;
    TypeListRules rules_;
};
