/*
 * Runs a bill list page: bill headers in the main grid, with the lines of the selected header
 * loaded into fdQuery for the detail grid. One page per bill kind is recorded in a file-level
 * slot, which the constructor sets and the destructor clears. Searches build their condition only
 * from the kind's own search fields and the settled radio buttons. Each header row change reloads
 * the lines and records in detailCode_ which bill they belong to. Add, copy, edit, view, print,
 * delete, approve and batch settle go through rule objects and then update the grids in place or
 * re-query the current page.
 */
#include "bills/bill_list_page.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "access/rights_enforcement.h"
#include "bills/rules/bill_deletion.h"
#include "bills/rules/bill_list_kind.h"
#include "bills/rules/bill_list_query.h"
#include "bills/rules/bill_list_settlement.h"
#include "bills/rules/stock_posting.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/busy_scope.h"
#include "framework/button_menu.h"
#include "framework/data_grid.h"
#include "framework/grid_column_width.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "framework/search_panel.h"
#include "printing/print_launcher.h"

namespace {

// One open page per kind, or null when none is registered.
TfrmBillList* g_issueList = nullptr;
TfrmBillList* g_receiptList = nullptr;

// Every kind other than Issue uses the receipt slot.
TfrmBillList*& openSlot(BillKind kind) { return kind == BillKind::Issue ? g_issueList : g_receiptList; }

const QString kBillCode = QStringLiteral("BILLCODE");
const QString kIsSh = QStringLiteral("ISSH");

// Formats are kept per column once it exists, that is once the data set was opened.
void setFormat(DataSet& set, const QString& column, const QString& format) {
    // A column the set does not have is skipped without error.
    if (set.hasColumn(column)) set.setDisplayFormat(column, format);
}

// A pop-up command of the page's own that follows a toolbar button: usable only while the button
// is, and withheld by the button's right.
QAction* addFollower(QMenu* menu, const QString& name, const QString& text, QAbstractButton* button,
                     QAction* before = nullptr) {
    // AddNamedAction appends the action; when before is given, the action is moved in front of it.
    QAction* action = AddNamedAction(menu, name, text);
    if (before) {
        menu->removeAction(action);
        menu->insertAction(before, action);
    }
    // The right check treats the action as the named button, so a withheld button right also
    // withholds the command.
    action->setProperty(kRightControlProperty, button->objectName());
    QObject::connect(menu, &QMenu::aboutToShow, action,
                     [action, button] { action->setEnabled(ButtonUsable(button) && !IsRightWithheld(action)); });
    return action;
}

}  // namespace

TfrmBillList* TfrmBillList::openInstance(BillKind kind) { return openSlot(kind); }

TfrmBillList::TfrmBillList(Tdm& dm, const BillListKind& kind, QWidget* parent)
    : TfrmBaseDataLeftManager(dm, parent), kind_(kind), commands_(dm, kind) {
    setObjectName(kind_.pageName);
    setWindowTitle(kind_.caption);
    // The shared query keeps any SQL it already has; the base list SQL is set only when it has
    // none.
    DataSet& headers = dm.sharedQuery(kind_.sharedQueryName);
    if (headers.sql().isEmpty()) headers.setSource(BillListQuery::BaseSql());
    setMainDataSet(&headers);
    DBGridMain->setColumns(kind_.headerColumns);
    DBGridDetail->setColumns(kind_.lineColumns);
    buildControls();
    openSlot(kind_.kind) = this;
}

TfrmBillList::~TfrmBillList() {
    // A later page of the same kind may have taken the slot; it is cleared only while it still
    // points here.
    if (openSlot(kind_.kind) == this) openSlot(kind_.kind) = nullptr;
}

void TfrmBillList::buildControls() {
    rbOver = new QRadioButton(QStringLiteral("已结算单据"), pgLeft->gbState);
    rbOver->setObjectName(QStringLiteral("rbOver"));
    rbNotOver = new QRadioButton(QStringLiteral("未结算单据"), pgLeft->gbState);
    rbNotOver->setObjectName(QStringLiteral("rbNotOver"));
    pgLeft->stateLayout->addWidget(rbOver);
    pgLeft->stateLayout->addWidget(rbNotOver);
    // The settled buttons list approved bills only, with their own settled condition.
    connect(rbOver, &QRadioButton::clicked, this, [this] { StateClick(TBillState::bsComfir); });
    connect(rbNotOver, &QRadioButton::clicked, this, [this] { StateClick(TBillState::bsComfir); });

    // Right after "新增单据"; it runs only while "新建" may be used.
    N22 = addFollower(pmMain, QStringLiteral("N22"), QStringLiteral("复制新增"), btnAdd,
                      pmMain->findChild<QAction*>(QStringLiteral("pmMod")));
    connect(N22, &QAction::triggered, this, [this] {
        // Usability is checked again when triggered, not only when the menu enables the command.
        if (ButtonUsable(btnAdd)) CopyRecord();
    });

    MoreMenu->addSeparator();
    settleAction = AddNamedAction(MoreMenu, kind_.settleMenuName, QStringLiteral("批量结算表格中的单据"));
    unsettleAction = AddNamedAction(MoreMenu, kind_.unsettleMenuName, QStringLiteral("批量反结算表格的单据"));
    // The batch commands' rights follow the "更多" button.
    settleAction->setProperty(kRightControlProperty, btnMore->objectName());
    unsettleAction->setProperty(kRightControlProperty, btnMore->objectName());
    connect(settleAction, &QAction::triggered, this, &TfrmBillList::BatchSettle);
    connect(unsettleAction, &QAction::triggered, this, &TfrmBillList::BatchUnsettle);

    // In the grid's pop-up menu as well, before "关闭当前窗口"; they follow "更多".
    QAction* closeItem = pmMain->findChild<QAction*>(QStringLiteral("pmClose"));
    pmSettle = addFollower(pmMain, QStringLiteral("pmSettle"), QStringLiteral("批量结算表格中的单据"), btnMore,
                           closeItem);
    pmUnsettle = addFollower(pmMain, QStringLiteral("pmUnsettle"), QStringLiteral("批量反结算表格的单据"),
                             btnMore, closeItem);
    // The separator goes between the two new commands and "关闭当前窗口".
    pmMain->insertSeparator(closeItem);
    connect(pmSettle, &QAction::triggered, this, [this] {
        if (ButtonUsable(btnMore)) BatchSettle();
    });
    connect(pmUnsettle, &QAction::triggered, this, [this] {
        if (ButtonUsable(btnMore)) BatchUnsettle();
    });

    // Each change of header row reloads the lines below.
    connect(DBGridMain, &DataGrid::currentRowChanged, this, [this] { DBGridMainCellClick(); });
}

void TfrmBillList::FormCreate() {
    // The base runs the first search (current month, all bills); the lines follow the selection.
    TfrmBaseDataLeftManager::FormCreate();
    // Titles are applied after the base FormCreate has run the first search.
    DBGridMain->setColumnTitles(dm().GetFieldTitles(kind_.headerTitleFilter()));
    DBGridDetail->setColumnTitles(dm().GetFieldTitles(BillListKind::lineTitleFilter()));
    ModuleIfTrue(dm(), kind_.moduleName, this);
    // Loads the lines of whichever header row is current after that search.
    DBGridMainCellClick();
}

void TfrmBillList::applyHeaderFormats() {
    DataSet& headers = mainData();
    const SessionState& s = dm().session();
    for (const char* money : {"BILLMONEY", "GETEDMONEY", "YHMONEY", "YSMONEY", "NOGET"})
        setFormat(headers, QString::fromLatin1(money), s.MoneySet);
    setFormat(headers, QStringLiteral("BILLQTY"), s.CountSet);
    setFormat(headers, kIsSh, QStringLiteral("已审核;未审核"));
    setFormat(headers, QStringLiteral("ISPRINT"), QStringLiteral("已打印;未打印"));
    setFormat(headers, QStringLiteral("ISOVER"), QStringLiteral("已结算;未结算"));
}

void TfrmBillList::applyLineFormats() {
    const SessionState& s = dm().session();
    setFormat(fdQuery, QStringLiteral("SPQTY"), s.CountSet);
    setFormat(fdQuery, QStringLiteral("JK"), s.CountSet);
    setFormat(fdQuery, QStringLiteral("SPPRICE"), s.PriceSet);
    setFormat(fdQuery, QStringLiteral("JKPRICE"), s.PriceSet);
    setFormat(fdQuery, QStringLiteral("SPMONEY"), s.MoneySet);
}

// ---- search ----

void TfrmBillList::FillComboBoxField() {
    for (const BillListKind::SearchField& f : kind_.searchFields)
        AddSearchField(f.column, dm().GetFieldInfoOnlyOne(f.defaultName, kind_.searchFieldFilter(f.column)));
}

void TfrmBillList::SearchRecord(const QString& ABeginDate, const QString& AEndDate, const QString& AFieldName,
                                const QString& AFieldValue, bool ALike, TBillState ABs) {
    // Only the columns of this page's own list are ever searched, whatever the box holds.
    SearchFieldList ownFields;
    // Built fresh on every search from the kind's fields, independent of the combo box contents.
    for (const BillListKind::SearchField& f : kind_.searchFields) ownFields.add(f.column, f.defaultName);

    BillListQuery::Search search;
    search.beginDate = ABeginDate;
    search.endDate = AEndDate;
    search.fieldName = AFieldName;
    search.fieldValue = AFieldValue;
    search.like = ALike;
    search.state = ABs;
    // rbOver gives Settled, rbNotOver gives Unsettled, and with neither checked the filter is Any.
    search.settled = rbOver->isChecked()      ? BillListQuery::Settled::Settled
                     : rbNotOver->isChecked() ? BillListQuery::Settled::Unsettled
                                              : BillListQuery::Settled::Any;
    const std::optional<QString> where = BillListQuery::Where(kind_, ownFields, search);
    // No condition means the dates were rejected; a warning is shown and the list keeps its
    // previous rows.
    if (!where) {
        ShowWarning(QString::fromUtf8(kInvalidSearchDateText));
        return;
    }
    DataSet& headers = mainData();
    // The page is reset before the query so the new result starts at its first page.
    ResetPage();
    OpenMainData(BillListQuery::ListSql(headers.sql(), *where));
    // NOGET is computed on the client only when the query did not return it, and the grid is told
    // the set changed.
    if (IsDataSetOpen(headers) && !headers.hasColumn(QStringLiteral("NOGET"))) {
        Tdm::CalcFields(headers);
        MainDataChanged();
    }
    // Formats come after CalcFields so a computed NOGET column gets its money format too.
    applyHeaderFormats();
    DBGridMain->refreshValues();
}

void TfrmBillList::RefreshRecord() {
    BusyScope busy;
    // A refresh always goes back to the current month's search.
    FSearchObj = TSearchObj::ForCurrentMonth(today());
    RunSearch();
}

// ---- lines of the selected bill ----

BillListSelection TfrmBillList::selection() const {
    BillListSelection bill;
    const DataSet* headers = DBGridMain->dataSet();
    const int row = headers ? headers->currentRow() : -1;
    // Without a data set, records or a current row, the selection stays empty: hasCurrentBill
    // false and an empty code.
    if (!headers || !HasRecords(*headers) || row < 0) return bill;
    bill.hasCurrentBill = true;
    bill.billCode = headers->value(row, kBillCode).toString().trimmed();
    bill.isSh = headers->value(row, kIsSh).toBool();
    return bill;
}

void TfrmBillList::DBGridMainCellClick() {
    if (!IsDataSetOpen(mainData())) return;
    const BillListSelection bill = selection();
    try {
        // With no current bill the code is empty and the lines query still runs with an empty
        // sCode.
        dm().open(fdQuery, BillListQuery::LinesSql(), {{QStringLiteral("sCode"), bill.billCode}});
        // Recorded only after a successful load; approval compares it with the selected bill.
        detailCode_ = bill.billCode;
    } catch (const std::exception& e) {
        // On failure the lines are closed and detailCode_ is cleared, so no stale lines are
        // credited to any bill.
        CloseDataSet(fdQuery);
        detailCode_.clear();
        DBGridDetail->refresh();
        ShowError(ErrorText(e));
        return;
    }
    applyLineFormats();
    DBGridDetail->refresh();
    WidenGridColumns(DBGridDetail);
}

// ---- editor commands ----

void TfrmBillList::openEditor(BillEditMode mode, const QString& billCode) {
    bool saved = false;
    try {
        saved = OpenBillEditor(dm(), kind_.kind, mode, billCode, this);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
        return;
    }
    // Only a saved edit re-queries the page; otherwise just the lines are reloaded. For an add the
    // code is empty, so no row is sought afterwards.
    if (saved) reloadPage(billCode);
    else DBGridMainCellClick();
}

void TfrmBillList::reloadPage(const QString& keepCode) {
    DataSet& headers = mainData();
    // Re-queries the page currently shown, not the first one.
    dm().PageQuery(headers, iPageIndex());
    MainDataChanged();
    // When the code is not found, the grid keeps the row PageQuery left current.
    const int row = keepCode.isEmpty() ? -1 : headers.locate(kBillCode, keepCode);
    if (row >= 0) DBGridMain->setCurrentDataRow(row);
    DBGridMainCellClick();
}

void TfrmBillList::AddRecord() { openEditor(BillEditMode::Add, QString()); }

void TfrmBillList::CopyRecord() {
    const BillListSelection bill = selection();
    if (commands_.mayCopy(bill)) openEditor(BillEditMode::Copy, bill.billCode);
}

void TfrmBillList::EditRecord() {
    const BillListSelection bill = selection();
    std::optional<bool> stored;
    bool allowed = false;
    try {
        allowed = commands_.mayEdit(bill, &stored);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return;
    }
    // The stored approval is written to the row even when editing is then refused.
    if (stored.value_or(false) && HasRecords(mainData())) {
        // Approved elsewhere since the page was loaded: the row shows it now.
        mainData().setValue(mainData().currentRow(), kIsSh, true);
        DBGridMain->refreshValues();
    }
    if (allowed) openEditor(BillEditMode::Edit, bill.billCode);
}

void TfrmBillList::ViewRecord() {
    const BillListSelection bill = selection();
    if (!commands_.mayView(bill)) return;
    try {
        // The viewer's result is ignored; viewing never reloads the list.
        OpenBillEditor(dm(), kind_.kind, BillEditMode::View, bill.billCode, this);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
    }
}

void TfrmBillList::PrintRecord() {
    const BillListSelection bill = selection();
    if (commands_.mayPrint(bill)) ShowBillReport(dm(), kind_.printType, bill.billCode, this);
}

void TfrmBillList::DelRecord() {
    const BillListSelection bill = selection();
    BillDeletion deletion(dm());
    // Any result other than Deleted, including a refusal or an error, leaves the list as it is.
    if (deletion.deleteFromList({bill.hasCurrentBill, bill.billCode, bill.isSh}) != BillDeletion::Result::Deleted)
        return;
    DataSet& headers = mainData();
    // The row is dropped locally; the page is not re-queried.
    headers.removeRow(headers.currentRow());
    MainDataChanged();
    DBGridMainCellClick();
}

// ---- approval ----

void TfrmBillList::writePostedHeader(bool isSh, const QString& shMan, bool isOver) {
    DataSet& headers = mainData();
    const int row = headers.currentRow();
    if (row < 0) return;
    headers.setValue(row, kIsSh, isSh);
    if (headers.hasColumn(QStringLiteral("SHMAN"))) headers.setValue(row, QStringLiteral("SHMAN"), shMan);
    if (headers.hasColumn(QStringLiteral("ISOVER"))) headers.setValue(row, QStringLiteral("ISOVER"), isOver);
    DBGridMain->refreshValues();
}

void TfrmBillList::ConfirRecord() {
    // What is approved is the selected bill: the lines shown below are its own.
    if (selection().hasCurrentBill && detailCode_ != selection().billCode) DBGridMainCellClick();
    const BillListSelection bill = selection();
    StockPosting posting(dm());
    const auto result = posting.confirmFromList(
        {bill.hasCurrentBill, bill.billCode, bill.isSh, detailCode_, fdQuery.rowCount()});
    if (result == StockPosting::Result::Posted) {
        const StockPosting::PostedHeader& h = posting.postedHeader();
        // Only the current header row is updated from the posting result; the page is not
        // re-queried.
        writePostedHeader(h.isSh, h.shMan, h.isOver);
    }
}

void TfrmBillList::CancelRecord() {
    // The same line check as in approval, before cancelling.
    if (selection().hasCurrentBill && detailCode_ != selection().billCode) DBGridMainCellClick();
    const BillListSelection bill = selection();
    StockPosting posting(dm());
    const auto result = posting.cancelFromList(
        {bill.hasCurrentBill, bill.billCode, bill.isSh, detailCode_, fdQuery.rowCount()});
    if (result == StockPosting::Result::Posted) {
        const StockPosting::PostedHeader& h = posting.postedHeader();
        writePostedHeader(h.isSh, h.shMan, h.isOver);
    }
}

// ---- batch settling ----

void TfrmBillList::BatchSettle() {
    BillListSettlement settlement(dm(), kind_);
    // The callback repaints between bills but drops mouse and key input, so the grid cannot be
    // clicked mid-run.
    settlement.run(mainData(), BillListSettlement::Direction::Settle,
                   [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    afterSettling();
}

void TfrmBillList::BatchUnsettle() {
    BillListSettlement settlement(dm(), kind_);
    settlement.run(mainData(), BillListSettlement::Direction::Unsettle,
                   [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    afterSettling();
}

void TfrmBillList::afterSettling() {
    DBGridMain->refreshValues();
    // After a run, the first row becomes current, and its lines load through the row-change
    // connection.
    if (HasRecords(mainData())) DBGridMain->setCurrentDataRow(0);
}
