#pragma once

#include <QString>

#include "bills/bill_editor_launcher.h"
#include "bills/rules/bill_list_commands.h"
#include "bills/rules/stock_posting_plan.h"
#include "framework/data_left_manager_page.h"

class QAction;
class QRadioButton;
class Tdm;
struct BillListKind;

// The page both bill lists are made of (出库单据管理 TfrmSXCH, 入库单据管理 TfrmCKJH): one page of
// bill headers of one kind on the data module's shared header query, the lines of the selected
// bill below, the search on the left with the settled buttons, and the commands: new, copy as new,
// edit, view, delete, print, approve, un-approve and batch (un)settling of the page's bills.
class TfrmBillList : public TfrmBaseDataLeftManager {
    Q_OBJECT
public:
    TfrmBillList(Tdm& dm, const BillListKind& kind, QWidget* parent = nullptr);
    ~TfrmBillList() override;

    // The open list of that kind (the editors read its grid titles), nullptr when none is open.
    static TfrmBillList* openInstance(BillKind kind);

    const BillListKind& kind() const { return kind_; }

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord() override;
    void PrintRecord() override;
    void ConfirRecord() override;
    void CancelRecord() override;
    void FillComboBoxField() override;
    void SearchRecord(const QString& ABeginDate, const QString& AEndDate, const QString& AFieldName,
                      const QString& AFieldValue, bool ALike, TBillState ABs) override;

    // Loads the lines of the selected bill into the detail grid.
    void DBGridMainCellClick();
    // "复制新增": a new bill made from the selected one.
    void CopyRecord();
    void BatchSettle();
    void BatchUnsettle();

    // The bill whose lines the detail grid shows (empty: none).
    const QString& detailBillCode() const { return detailCode_; }
    // The selected bill as the commands see it.
    BillListSelection selection() const;

    QRadioButton* rbOver;     // "已结算单据"
    QRadioButton* rbNotOver;  // "未结算单据"
    QAction* N22;             // "复制新增" in the grid's pop-up menu
    QAction* settleAction;    // in the "更多" menu
    QAction* unsettleAction;
    QAction* pmSettle;        // the same in the grid's pop-up menu
    QAction* pmUnsettle;

protected:
    void FormCreate() override;

private:
    void buildControls();
    void applyHeaderFormats();
    void applyLineFormats();
    // Opens the editor; reloads the page when it saved a bill.
    void openEditor(BillEditMode mode, const QString& billCode);
    // The current page again, the selection kept on the bill when it is still listed.
    void reloadPage(const QString& keepCode);
    // The rows show the values written; the selection goes back to the first bill.
    void afterSettling();
    void writePostedHeader(bool isSh, const QString& shMan, bool isOver);

    const BillListKind& kind_;
    BillListCommands commands_;
    QString detailCode_;
};
