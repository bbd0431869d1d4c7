#pragma once

#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>

#include "bills/rules/bill_editor_document.h"
#include "framework/base_window.h"

class BillGridDelegate;
class BillGridView;
class BillGridTableModel;
class BillNumberPad;
class ButtonEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class Tdm;
class WarehouseBox;

// TfrmBaseBillForm: the modal editor of one stock bill. It shows a BillEditorDocument (header
// boxes, the 200-row line grid, totals) and hands the operator's keys and clicks to it; the bill's
// rules, storing and approval live in the document. Enter is the editor's own key: it walks the
// grid (quantity, price, discount, discounted price, note, next row) and saves on the last row.
// The issue and receipt editors set their kind, captions and rights module.
class TfrmBaseBillForm : public TfrmBase {
    Q_OBJECT
public:
    // choosers: the pickers to use; nullptr gives the program's picker windows.
    TfrmBaseBillForm(Tdm& dm, BillKind kind, BillEditorChoosers* choosers, QWidget* parent = nullptr);
    ~TfrmBaseBillForm() override;

    // Prepare the window for one use (the caller then runs exec()). False when the bill cannot be
    // opened that way (the message was shown).
    bool AddRecord();
    bool CopyRecord(const QString& billCode);
    bool EditRecord(const QString& billCode);
    bool ViewRecord(const QString& billCode);

    BillEditorDocument& document() { return doc_; }
    // True when a bill was stored while the window was open.
    bool savedAny() const { return savedAny_; }

    // Operations of the toolbar and the pop-up menu (also reachable by tests).
    void SaveBill();
    void ApproveButton();
    void NewButton();
    void PrintButton();
    void DeleteCurrentRow();
    void ClearGrid();
    void CopyGridToClipboard();
    void ChooseFromSourceBills();
    void ShowColumnDialog();

    // Esc, "关闭" and the window's close: a bill with unsaved changes asks first.
    void reject() override;

    // Reads the boxes into the document / shows the document in the boxes, grid and buttons.
    void pullHeader();
    void refreshView();

    // The grid's current cell (grid row from 1, column).
    int currentRow() const;
    int currentCol() const;
    void setCurrentCell(int row, int col);
    QTableView* grid() const;

protected:
    // The rights module of the kind: "mmSXCH" or "mmCKJH".
    virtual QString rightsModule() const = 0;
    virtual QString billTitle() const = 0;
    virtual QString sourceCommandText() const = 0;
    // Grid titles (InitGrid).
    virtual void InitGrid();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The opening steps shared by new, copy, edit and view: grid titles, the document's load, the view.
    bool openWith(const std::function<bool()>& load);
    void buildUi();
    void connectActions();
    void fillWarehouses();
    void warehouseChosen(int index);
    void handleEnter();
    void cellChanged(const QModelIndex& current);
    void cellClicked(const QModelIndex& index);
    void cellDoubleClicked(const QModelIndex& index);
    void pickGoodsForCurrentRow();
    void placeCellButton(QToolButton* button, int row, int col);
    void applyListTitles();
    void applyGeometry();
    void saveGeometry();
    QSize availableScreenSize() const;
    // Writes the text of an open cell editor into the grid and closes the editor.
    void commitOpenCell();
    void setEnabledUnlessWithheld(QWidget* w, bool on);
    void setEnabledUnlessWithheld(QAction* a, bool on);
    void act(const std::function<void()>& work);

    Tdm& dm_;
    std::unique_ptr<BillEditorChoosers> ownChoosers_;
    BillEditorDocument doc_;
    bool savedAny_ = false;
    bool shownOnce_ = false;
    bool refreshing_ = false;

    QMap<QString, QLabel*> headerLabels_;  // by BUSBILL column
    QLabel* lbTitle_ = nullptr;
    QLabel* imgYes_ = nullptr;
    QLabel* imgNo_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnSH_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QToolButton* btnMore_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QAction* actColumns_ = nullptr;
    QAction* actSource_ = nullptr;

    QLineEdit* edtCode_ = nullptr;
    QLineEdit* edtMyCode_ = nullptr;
    QDateEdit* dDate_ = nullptr;
    ButtonEdit* edtCustom_ = nullptr;
    QLineEdit* edtAddr_ = nullptr;
    QLineEdit* edtPhone_ = nullptr;
    QLineEdit* edtMan_ = nullptr;
    ButtonEdit* edtEmp_ = nullptr;
    ButtonEdit* edtMoneyType_ = nullptr;
    ButtonEdit* edtShType_ = nullptr;
    WarehouseBox* cbbStock_ = nullptr;
    QLineEdit* edtDBillCode_ = nullptr;
    QLineEdit* edtFPCode_ = nullptr;
    QLineEdit* edtNote_ = nullptr;
    QLineEdit* edtSumMoney_ = nullptr;
    QLineEdit* edtSumQty_ = nullptr;
    QLineEdit* edtYhMoney_ = nullptr;
    QLineEdit* edtYsMoney_ = nullptr;
    QLineEdit* edtGetedMoney_ = nullptr;
    QLineEdit* edtJK_ = nullptr;
    QLineEdit* edtSN_ = nullptr;
    QCheckBox* btnKeyBorad_ = nullptr;
    BillNumberPad* pnlKeyBorad_ = nullptr;

    BillGridView* strGrid_ = nullptr;
    BillGridTableModel* model_ = nullptr;
    BillGridDelegate* delegate_ = nullptr;
    QToolButton* btnSelectSp_ = nullptr;
    QToolButton* btnPrice_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QAction* mmPrint_ = nullptr;
    QAction* mmDel_ = nullptr;
    QAction* mmCopy_ = nullptr;
    QAction* mmClear_ = nullptr;
};
