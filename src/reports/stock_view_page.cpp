/*
 * Implements the stock view page: a category tree beside the grid, a search bar above it, a
 * reminder button with two commands, and the repair commands of the More menu. A new category
 * node, warehouse choice or search builds a fresh ReportRequest, adds the chosen warehouse and
 * reloads the first page through LoadStockData. LoadStockData also applies the session's
 * zero-quantity and active-goods switches. Row colours come from rowColor, which reads the state
 * column and the 数量小于 box. The repair commands receive the keys of the loaded rows and the current
 * grid row, and leave the grid as loaded.
 */
#include "reports/stock_view_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "access/rights_enforcement.h"
#include "core/decimal.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/busy_scope.h"
#include "framework/button_menu.h"
#include "framework/class_tree.h"
#include "framework/data_grid.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "framework/search_field_box.h"
#include "printing/print_launcher.h"
#include "reports/report_filter_row.h"
#include "reports/report_page_support.h"
#include "reports/rules/report_captions.h"
#include "reports/rules/report_catalog.h"
#include "reports/rules/stock_maintenance.h"
#include "reports/rules/stock_warning.h"
#include "reports/stock_tip_panel.h"
#include "reports/stock_warning_dialog.h"

namespace {

// Holds the most recently constructed page, returned by openInstance; a destructor clears it only
// while it still points to that page.
TfrmViewStock* g_open = nullptr;

QLabel* legend(const QString& text, const QColor& color, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

}  // namespace

TfrmViewStock* TfrmViewStock::openInstance() { return g_open; }

// runner_ is built from StockViewReport in the initializer list, so the body can read its name,
// title, shared query and columns.
TfrmViewStock::TfrmViewStock(Tdm& dm, QWidget* parent)
    : TfrmBaseQueryNotLeftManager(dm, parent), runner_(report::StockViewReport()) {
    setObjectName(runner_.definition().objectName);
    setWindowTitle(runner_.definition().caption);
    // The page's data set is the data module's shared query named by the definition.
    setMainDataSet(&dm.sharedQuery(runner_.definition().sharedQuery));
    report_page::SetGridColumns(DBGrid, runner_.definition(), dm);
    // Called for each row the grid colours; see rowColor.
    DBGrid->setRowTextColor([this](const DataSet& set, int row) { return rowColor(set, row); });
    btnView->hide();

    tvSpClass = new QTreeWidget(this);
    tvSpClass->setObjectName(QStringLiteral("tvSpClass"));
    tvSpClass->setHeaderHidden(true);
    tvSpClass->setMinimumWidth(160);
    tvSpClass->setMaximumWidth(220);
    // The chosen category in red.
    tvSpClass->setStyleSheet(
        QStringLiteral("QTreeView::item { height: 22px; } "
                       "QTreeView::item:selected { color: red; background: #e8eef8; }"));
    // The category tree goes first in the body layout, ahead of the grid.
    bodyLayout()->insertWidget(0, tvSpClass);
    buildSearchBar();
    buildMenus();
    pnlTip = new StockTipPanel(this);
    g_open = this;
}

TfrmViewStock::~TfrmViewStock() {
    if (g_open == this) g_open = nullptr;
}

void TfrmViewStock::buildSearchBar() {
    auto* bar = new QFrame(Panel1);
    bar->setObjectName(QStringLiteral("pnlSearch"));
    auto* box = new QHBoxLayout(bar);
    box->setContentsMargins(4, 2, 4, 2);
    auto* stockBox = new ReportFilterBox(bar);
    cbbStock = stockBox;
    cbbStock->setObjectName(QStringLiteral("cbbStock"));
    cbbStock->setEditable(false);
    cbbStock->setMinimumWidth(100);
    cbbField = new SearchFieldBox(bar);
    cbbField->setMinimumWidth(90);
    edtKey = new QLineEdit(bar);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    cbxLike = new QCheckBox(QStringLiteral("精确查询"), bar);
    cbxLike->setObjectName(QStringLiteral("cbxLike"));
    btnSearch = new QPushButton(QStringLiteral("查询(&S)"), bar);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);
    edtQty = new QLineEdit(bar);
    edtQty->setObjectName(QStringLiteral("edtQty"));
    edtQty->setValidator(new QDoubleValidator(edtQty));
    edtQty->setMaximumWidth(70);
    box->addWidget(new QLabel(QStringLiteral("按仓库查"), bar));
    box->addWidget(cbbStock);
    box->addWidget(new QLabel(QStringLiteral("查询字段 "), bar));
    box->addWidget(cbbField);
    box->addWidget(new QLabel(QStringLiteral("查询内容"), bar));
    box->addWidget(edtKey, 1);
    box->addWidget(cbxLike);
    box->addWidget(btnSearch);
    box->addWidget(new QLabel(QStringLiteral("数量小于"), bar));
    box->addWidget(edtQty);
    // Assumes Panel1's layout is a vertical box; the bar goes on top of it.
    static_cast<QVBoxLayout*>(Panel1->layout())->insertWidget(0, bar);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmViewStock::btnSearchClick);
    connect(edtKey, &QLineEdit::returnPressed, this, &TfrmViewStock::btnSearchClick);
    // Refilled from the warehouses on every drop-down; choosing one shows its stock.
    connect(stockBox, &ReportFilterBox::dropDownRequested, this, &TfrmViewStock::refillWarehouses);
    connect(cbbStock, qOverload<int>(&QComboBox::activated), this, [this] { cbbStockChange(); });
    // Typing a threshold only repaints the grid, so rowColor reapplies it; nothing is reloaded.
    connect(edtQty, &QLineEdit::textChanged, DBGrid->viewport(), qOverload<>(&QWidget::update));
}

void TfrmViewStock::buildMenus() {
    auto* bar = static_cast<QHBoxLayout*>(ttBar->layout());
    btnTip = new QToolButton(ttBar);
    btnTip->setObjectName(QStringLiteral("btnTip"));
    btnTip->setText(QStringLiteral("库存提醒"));
    btnTip->setPopupMode(QToolButton::InstantPopup);
    auto* tipMenu = new QMenu(btnTip);
    N12 = AddNamedAction(tipMenu, QStringLiteral("N12"), QStringLiteral("库存汇总提醒"));
    N13 = AddNamedAction(tipMenu, QStringLiteral("N13"), QStringLiteral("库存明细提醒"));
    btnTip->setMenu(tipMenu);
    // Places the reminder button before btnSet; if btnSet were not in the bar, indexOf's -1 makes
    // insertWidget append it.
    const int beforeMore = bar->indexOf(btnSet);
    bar->insertWidget(beforeMore, btnTip);
    // The grey matches the colour rowColor gives stopped goods; the red of the quantity threshold
    // has no legend.
    lbNormal = legend(QStringLiteral("正常"), Qt::black, ttBar, "lbNormal");
    lbStopped = legend(QStringLiteral("停用"), QColor(128, 128, 128), ttBar, "lbStopped");
    bar->addWidget(lbNormal);
    bar->addWidget(lbStopped);
    connect(N12, &QAction::triggered, this, &TfrmViewStock::N12Click);
    connect(N13, &QAction::triggered, this, &TfrmViewStock::N13Click);

    N3 = AddNamedAction(MoreMenu, QStringLiteral("N3"), QStringLiteral("自定义设置当前库存成本"));
    N4 = AddNamedAction(MoreMenu, QStringLiteral("N4"), QStringLiteral("设置当前库存成本为预设进价"));
    N5 = AddNamedAction(MoreMenu, QStringLiteral("N5"), QStringLiteral("设置当前成本为最后一次入库价"));
    QMenu* batch = MoreMenu->addMenu(QStringLiteral("批量设置库存成本"));
    batch->setObjectName(QStringLiteral("N6"));
    N7 = AddNamedAction(batch, QStringLiteral("N7"), QStringLiteral("设置为预设入库价"));
    N8 = AddNamedAction(batch, QStringLiteral("N8"), QStringLiteral("设置为最后一次入库价"));
    N10 = AddNamedAction(MoreMenu, QStringLiteral("N10"), QStringLiteral("重新计算当前库存数量"));
    N11 = AddNamedAction(MoreMenu, QStringLiteral("N11"), QStringLiteral("删除选中的库存记录"));
    // Each command builds a new StockMaintenance from the rows loaded at the moment of the click.
    connect(N3, &QAction::triggered, this, [this] { runMaintenance(&StockMaintenance::SetCustomCost); });
    connect(N4, &QAction::triggered, this, [this] { runMaintenance(&StockMaintenance::SetPresetCost); });
    connect(N5, &QAction::triggered, this, [this] { runMaintenance(&StockMaintenance::SetLastReceiptCost); });
    connect(N7, &QAction::triggered, this, [this] { runMaintenance(&StockMaintenance::BatchPresetCost); });
    connect(N8, &QAction::triggered, this,
            [this] { runMaintenance(&StockMaintenance::BatchLastReceiptCost); });
    connect(N10, &QAction::triggered, this,
            [this] { runMaintenance(&StockMaintenance::RecomputeQuantities); });
    connect(N11, &QAction::triggered, this, [this] { runMaintenance(&StockMaintenance::DeleteCurrentRow); });
}

// The tree's signal is connected only after the tree is loaded, so filling it starts no loads. The
// explicit tvSpClassChange call then loads the first page once.
void TfrmViewStock::FormCreate() {
    TfrmBaseQueryNotLeftManager::FormCreate();
    ModuleIfTrue(dm(), runner_.definition().rightsKey, this);
    LoadClassTree(dm(), QStringLiteral("ZlSpClass"), tvSpClass);
    connect(tvSpClass, &QTreeWidget::currentItemChanged, this, [this] { tvSpClassChange(); });
    tvSpClassChange();
    fillFields();
}

// The field list follows the definition's search filters, captioned from the field titles. The
// choice is left empty, so a search first asks for a field.
void TfrmViewStock::fillFields() {
    cbbField->clearFields();
    try {
        for (const report::ReportFilter& f : runner_.definition().filters)
            if (f.match == report::FilterMatch::Search)
                cbbField->addField(f.column, report::FilterCaption(f, dm().fieldTitles().rows()));
    } catch (...) {
        // The list stays as far as it was filled.
    }
    cbbField->setCurrentIndex(-1);
}

// The first, empty item means no warehouse, and addWarehouse adds nothing for it. The earlier
// choice is kept while it is still listed; otherwise findText's -1 becomes 0, the empty item.
void TfrmViewStock::refillWarehouses() {
    const QString keep = cbbStock->currentText();
    cbbStock->clear();
    cbbStock->addItem(QString());
    try {
        const DataSet names = dm().query(QStringLiteral("SELECT CKNAME FROM ZlCKInfo"));
        for (int r = 0; r < names.rowCount(); ++r) cbbStock->addItem(names.value(r, 0).toString());
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
    cbbStock->setCurrentIndex(std::max(0, cbbStock->findText(keep)));
}

// Session switches are added on top of whatever the caller put in the request. The wait scope
// closes before the grid is told of the new data and before any warning. Totals are shown only
// when the load succeeded.
bool TfrmViewStock::LoadStockData(report::ReportRequest request) {
    const SessionState& session = dm().session();
    if (session.iShowZero) request.set(report::kShowZeroKey, QStringLiteral("1"));
    if (session.SpState) request.set(report::kActiveOnlyKey, QStringLiteral("1"));
    QString failure;
    {
        WaitScope wait(QStringLiteral("下载数据"), QStringLiteral("正在载入库存数据..."));
        ResetPage();
        failure = report_page::LoadFirstPage(dm(), runner_, request, mainData(), &totals_);
    }
    MainDataChanged();
    report_page::ShowResultTotals(DBGrid, runner_.definition(), failure.isEmpty() ? &totals_ : nullptr,
                                  report_page::FormatsOf(session));
    if (!failure.isEmpty()) ShowWarning(runner_.definition().errorText + failure);
    return failure.isEmpty();
}

// Blank or whitespace-only text adds no warehouse; any other text is set untrimmed.
void TfrmViewStock::addWarehouse(report::ReportRequest& request) const {
    if (!cbbStock->currentText().trimmed().isEmpty())
        request.set(report::kStockWarehouseKey, cbbStock->currentText());
}

// Refresh loads with the session switches alone: the tree node, the search and the warehouse box
// are not applied, whatever they show.
void TfrmViewStock::RefreshRecord() { LoadStockData(report::ReportRequest()); }

void TfrmViewStock::btnSearchClick() {
    const TFieldObj* field = cbbField->currentField();
    if (!field) {
        // Without a field there is no condition to build: the list stays as it is.
        ShowWarning(QStringLiteral("请先在“查询字段”中选择要查询的字段，列表未作改变。"));
        return;
    }
    // The search carries no category: the new request holds only the chosen field's text and the
    // warehouse.
    report::ReportRequest request;
    // The chosen field is matched to its filter by column, so b.SpName goes to key SpName, and the
    // 精确查询 box is passed as the third argument. If no filter matches, only the warehouse applies.
    for (const report::ReportFilter& f : runner_.definition().filters)
        if (f.match == report::FilterMatch::Search && f.column == field->FEnName.trimmed())
            request.set(f.key, edtKey->text(), cbxLike->isChecked());
    addWarehouse(request);
    LoadStockData(request);
}

void TfrmViewStock::cbbStockChange() {
    report::ReportRequest request;
    addWarehouse(request);
    LoadStockData(request);
}

void TfrmViewStock::tvSpClassChange() {
    report::ReportRequest request;
    const auto note = class_tree::NoteOf(tvSpClass->currentItem());
    // With no current node there is no category key and every category loads; otherwise the node's
    // MainKey is sent as a decimal number.
    if (note) request.set(report::kStockClassKey, QString::number(note->MainKey));
    addWarehouse(request);
    LoadStockData(request);
}

// Stopped goods turn grey ahead of any threshold, and a missing state counts as in use. An empty
// or unreadable threshold colours nothing. With 5 in the box, a quantity of 3 turns red, 5 does
// not, and a missing quantity never does.
QColor TfrmViewStock::rowColor(const DataSet& set, int row) const {
    if (!set.hasColumn(QStringLiteral("SPSTATE"))) return QColor();
    const QVariant state = set.value(row, QStringLiteral("SPSTATE"));
    if (state.isValid() && !state.toBool()) return QColor(128, 128, 128);
    const auto below = Decimal::parse(edtQty->text());
    const QVariant qty = set.value(row, QStringLiteral("SPQTY"));
    if (below && qty.isValid() && qty.value<Decimal>() < *below) return QColor(Qt::red);
    return QColor();
}

// Counts cover only the loaded page. The panel opens at the cursor, clamped to stay inside the
// page: with a page 800 wide and a panel 300 wide, a cursor at x 700 places it at x 500.
void TfrmViewStock::N12Click() {
    if (!HasRecords(mainData())) {
        ShowInfo(QStringLiteral("当前表格中没有库存记录。"));
        return;
    }
    pnlTip->showCounts(StockReminderCounts::Count(mainData()));
    QPoint at = mapFromGlobal(QCursor::pos());
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - pnlTip->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, height() - pnlTip->height())));
    pnlTip->move(at);
    pnlTip->show();
    pnlTip->raise();
}

// A failed check is reported and no dialog opens; otherwise the modal dialog opens whether or not
// rows were found.
void TfrmViewStock::N13Click() {
    try {
        IfShowStockWarning(dm());
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return;
    }
    TfrmShowStockWarning warning(dm(), this);
    warning.exec();
}

// Keys come from CKNAME and SPCODE of every loaded row, and a closed data set gives no rows and
// current index -1. The command's result is not used and the grid is not reloaded.
void TfrmViewStock::runMaintenance(bool (StockMaintenance::*command)()) {
    QVector<StockRowKey> loaded;
    const DataSet& set = mainData();
    if (IsDataSetOpen(set))
        for (int r = 0; r < set.rowCount(); ++r)
            loaded << StockRowKey{set.value(r, QStringLiteral("CKNAME")).toString(),
                                  set.value(r, QStringLiteral("SPCODE")).toString()};
    StockMaintenance maintenance(dm(), loaded, loaded.isEmpty() ? -1 : DBGrid->currentDataRow());
    (maintenance.*command)();
}

// Prints only with a current row whose goods code is not blank, passing the whole loaded data set
// as both data arguments.
void TfrmViewStock::PrintRecord() {
    const DataSet& set = mainData();
    const int row = DBGrid->currentDataRow();
    if (row < 0 || set.value(row, QStringLiteral("SPCODE")).toString().trimmed().isEmpty()) return;
    ShowReport(dm(), TBillType::btViewStock, set, set, this);
}
