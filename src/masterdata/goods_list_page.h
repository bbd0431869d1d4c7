#pragma once

#include "framework/base_info_left_manager_page.h"
#include "masterdata/rules/goods_store.h"

class QCheckBox;
class QAction;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class Tdm;

// The goods list TfrmZlSp ("商品资料管理"): the goods of the shared goods query fdSpInfo one page
// at a time, the category tree on the left, the field search, hiding stopped goods (grey rows
// otherwise), batch-selection mode with the batch operations of the "更多" menu, the mnemonic
// regeneration, the delete with its usage check, and the goods input page for add and edit.
class TfrmZlSp : public TfrmBaseBaseInfoLeftManager {
    Q_OBJECT
public:
    explicit TfrmZlSp(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmZlSp() override;

    // The goods list page open now (the input page takes its column titles), nullptr when none.
    static TfrmZlSp* openInstance();

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void RefreshRecord(const QString& where) override;
    void PrintRecord() override;
    void ClassRecord() override;
    void LoadSearchFields() override;

    // Loads the category tree; selecting its root loads the list.
    void LoadTree();
    void RunBatch(GoodsStore::BatchOperation operation);
    void RegenerateMnemonics();
    void SetBatchMode(bool on);
    bool batchMode() const;

    QTreeWidget* tvClass;
    QAction* N20;
    QPushButton* btnPrintBarCode;
    QCheckBox* CheckBox1;
    QCheckBox* btnState;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QAction* N9;
    QAction* N11;
    QAction* N15;
    QAction* N16;
    QAction* N17;
    QAction* N18;

protected:
    void FormCreate() override;

private:
    void buildControls();
    void hideStoppedToggled(bool on);
    void treeNodeChosen();
    void afterChange();
    void applyFormats();
    QString pickCategory();

};
