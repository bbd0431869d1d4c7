/*
 * Runs the modal goods picker. Its rows live in a shared query that dm holds under the picker
 * name. goods_picker_query::Open loads it whenever the category tree, the key search or an add
 * reloads the list, and GridPager shows it a page at a time. Prepare has to run before exec, and
 * ShowSpInfo does both. After exec returns, selectedRowIndexes, selectedRows and selectedCodes
 * read the chosen rows from that query, and CloseData empties it. In multi-select mode the grid's
 * marks are the selection; otherwise the current row is.
 */
#include "masterdata/goods_picker_page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "access/rights_enforcement.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/class_tree.h"
#include "framework/data_grid.h"
#include "framework/grid_pager.h"
#include "framework/paging_bar.h"
#include "framework/rules/dataset_state.h"
#include "masterdata/goods_edit_page.h"
#include "masterdata/rules/goods_picker_query.h"
#include "masterdata/rules/goods_store.h"

namespace {

const QString kLayoutName = QStringLiteral("frmSelectSp");

QVector<GridColumn> pickerColumns() {
    const char* const fields[][2] = {
        {"SPQTY", "库存数量"},   {"SPCODE", "商品编码"},      {"SPNAME", "商品名称"},   {"SPPINPAI", "品牌名称"},
        {"SPCOLOR", "颜色"},     {"SPKG", "规格型号"},        {"SPSN", "条形码"},       {"SPDW", "计量单位"},
        {"SPOUTPRICE", "预设出库价"}, {"SPINPRICE", "预设入库价"}, {"SPNOTE", "备注说明"}, {"INPUTDATE", "录入时间"},
        {"LASTDATE", "最后修改时间"}, {"SPSTATE", "使用状态"},   {"IMCODE", "拼音简码"},
    };
    QVector<GridColumn> columns;
    for (const auto& f : fields) {
        GridColumn c;
        c.field = QString::fromLatin1(f[0]);
        c.title = QString::fromUtf8(f[1]);
        columns.append(c);
    }
    return columns;
}

// Buttons join the bar in call order. With auto-default off, a button does not become the dialog's
// default button when it has focus.
QPushButton* makeButton(QWidget* parent, QHBoxLayout* bar, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

}  // namespace

TfrmSelectSp::TfrmSelectSp(Tdm& dm, const QString& ckName, bool multiSelect, QWidget* parent)
    : TfrmBase(parent), FCKName(ckName), dm_(dm), multiSelect_(multiSelect) {
    setObjectName(QStringLiteral("frmSelectSp"));
    setWindowTitle(QStringLiteral("商品选择"));
    setEnterMovesFocus(false);
    resize(1000, 600);

    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnSelect = makeButton(this, bar, "btnSelect", QStringLiteral("       选择       "));
    btnAdd = makeButton(this, bar, "btnAdd", QStringLiteral("新增"));
    btnSelectAll = makeButton(this, bar, "btnSelectAll", QStringLiteral("全选"));
    btnClearAll = makeButton(this, bar, "btnClearAll", QStringLiteral("全清"));
    btnClose = makeButton(this, bar, "btnClose", QStringLiteral("关闭"));
    bar->addStretch(1);
    page->addLayout(bar);

    edtSpKey = new QLineEdit(this);
    edtSpKey->setObjectName(QStringLiteral("edtSpKey"));
    edtSpKey->setPlaceholderText(QStringLiteral("输入编码、名称、规格、条码、拼音码等关键字按回车键搜索"));
    page->addWidget(edtSpKey);

    auto* body = new QSplitter(this);
    tvClass = new QTreeWidget(body);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    auto* right = new QWidget(body);
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    pnlPage = new PagingBar(right);
    gdGrid = new DataGrid(right);
    gdGrid->setObjectName(QStringLiteral("gdGrid"));
    rightBox->addWidget(pnlPage);
    rightBox->addWidget(gdGrid, 1);
    body->setStretchFactor(1, 1);
    page->addWidget(body, 1);

    DataSet& rows = data();
    gdGrid->setDataSet(&rows);
    gdGrid->setColumns(pickerColumns());
    // Marks, select-all and clear-all are available only in multi-select mode.
    gdGrid->setMarking(multiSelect_);
    pager_ = new GridPager(dm_, gdGrid, pnlPage, this);
    // A mark names a row of the loaded page; another page drops them.
    connect(pager_, &GridPager::pageLoaded, gdGrid, &DataGrid::clearMarks);
    btnSelectAll->setEnabled(multiSelect_);
    btnClearAll->setEnabled(multiSelect_);

    // "新增" follows the operator's right to the goods list.
    QAction goodsMenu(this);
    // MenuPop is given a local action named mmSpInfo, the goods list's menu entry. The enabled
    // state it leaves there is copied to btnAdd, and the action ends with the constructor.
    goodsMenu.setObjectName(QStringLiteral("mmSpInfo"));
    MenuPop(dm_, QList<QAction*>{&goodsMenu});
    btnAdd->setEnabled(goodsMenu.isEnabled());

    // With these filters installed, eventFilter gets Enter and Down in the key box and Enter in
    // the grid.
    edtSpKey->installEventFilter(this);
    gdGrid->installEventFilter(this);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmSelectSp::SelectClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectSp::AddClick);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmSelectSp::SelectAllClick);
    connect(btnClearAll, &QPushButton::clicked, this, &TfrmSelectSp::ClearAllClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(gdGrid, &DataGrid::rowDoubleClicked, this, [this] { SelectClick(); });
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current) treeNodeChosen();
    });
}

TfrmSelectSp::~TfrmSelectSp() = default;

// Every access goes to the query that dm holds under the picker name, so the rows outlive this
// dialog until CloseData replaces them with an empty data set.
DataSet& TfrmSelectSp::data() const { return dm_.sharedQuery(goods_picker_query::SharedPickerName()); }

void TfrmSelectSp::CloseData() {
    data() = DataSet();
    gdGrid->refresh();
}

bool TfrmSelectSp::hasRows() const { return HasRecords(data()); }

void TfrmSelectSp::Prepare(const QString& billType) {
    FBillType = billType;
    {
        // Signals are blocked so that filling the tree does not start reloads; one load follows
        // below.
        const QSignalBlocker quiet(tvClass);
        LoadClassTree(dm_, QStringLiteral("ZlSpClass"), tvClass);
    }
    // When bIsSnScan is set, the query already holds rows put there by the caller, so no query
    // runs. Only the formats are applied and the pager is told that data is loaded.
    if (bIsSnScan) {
        // The caller's rows: shown and counted like a loaded page.
        applyFormats();
        pager_->dataLoaded();
    }
    else
        RefreshRecord(QString());
    gdGrid->restoreLayout(dm_, kLayoutName);
    gdGrid->setColumnTitles(dm_.GetFieldTitles(QStringLiteral("FTABLENAME='ZLSPINFO'")));
    // Example: a billType of " rk " becomes RK and shows only the in-price column. CK shows only
    // the out-price column, and any other type shows neither. The stock column shows only when
    // FCKName is not blank.
    const QString type = billType.trimmed().toUpper();
    gdGrid->setColumnShown(QStringLiteral("SPINPRICE"), type == QLatin1String("RK"));
    gdGrid->setColumnShown(QStringLiteral("SPOUTPRICE"), type == QLatin1String("CK"));
    gdGrid->setColumnShown(QStringLiteral("SPQTY"), !FCKName.trimmed().isEmpty());
}

bool TfrmSelectSp::ShowSpInfo(const QString& billType) {
    Prepare(billType);
    exec();
    return FIsSelect;
}

void TfrmSelectSp::RefreshRecord(const QString& extra, const QString& key) {
    DataSet& rows = data();
    // Marks and the page index refer to the previous rows, so both are reset before opening.
    // Formats are reapplied after each open.
    gdGrid->clearMarks();
    pager_->resetPage();
    goods_picker_query::Open(dm_, rows, FCKName, extra, key);
    applyFormats();
    pager_->dataLoaded();
}

void TfrmSelectSp::applyFormats() {
    DataSet& rows = data();
    const SessionState& s = dm_.session();
    const std::pair<const char*, QString> formats[] = {
        {"SPQTY", s.CountSet}, {"SPOUTPRICE", s.PriceSet}, {"SPINPRICE", s.PriceSet}, {"SPSTATE", QStringLiteral("启用;停用")}};
    for (const auto& f : formats)
        if (rows.hasColumn(QString::fromLatin1(f.first))) rows.setDisplayFormat(QString::fromLatin1(f.first), f.second);
}

void TfrmSelectSp::treeNodeChosen() {
    QTreeWidgetItem* item = tvClass->currentItem();
    if (!item || class_tree::IsRoot(item))
        RefreshRecord(QString());
    else
        RefreshRecord(goods_picker_query::ClassCondition(class_tree::IdList(item)));
}

void TfrmSelectSp::SearchKey() {
    const QString key = edtSpKey->text().trimmed();
    // A blank key leaves the current list as it is, so Enter in an empty box does nothing.
    if (key.isEmpty()) return;
    RefreshRecord(goods_picker_query::KeyCondition(), key);
}

void TfrmSelectSp::SelectClick() {
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有商品信息。"));
        return;
    }
    const int current = gdGrid->currentDataRow();
    if (current >= 0) data().setCurrentRow(current);
    // In multi-select mode with no marks, the current row is marked so that selectedRowIndexes
    // returns it. FIsSelect is the value ShowSpInfo returns.
    if (multiSelect_ && gdGrid->markedRows().isEmpty() && current >= 0) gdGrid->setMarked(current, true);
    FIsSelect = true;
    accept();
}

void TfrmSelectSp::SelectAllClick() {
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有商品信息。"));
        return;
    }
    gdGrid->markAll();
}

void TfrmSelectSp::ClearAllClick() {
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有商品信息。"));
        return;
    }
    gdGrid->clearMarks();
}

void TfrmSelectSp::AddClick() {
    // The editor works on the list page's shared goods query, not on the picker's. The picker then
    // reloads from all categories so the new goods can be found.
    DataSet& goods = dm_.sharedQuery(GoodsStore::SharedQueryName());
    {
        TfrmEditSp editor(dm_, goods, this);
        editor.AddRecord();
    }
    RefreshRecord(QString());
}

QList<int> TfrmSelectSp::selectedRowIndexes() const {
    // Returns nothing unless the dialog was confirmed and rows remain. Marks take precedence over
    // the current row: with marks 2 and 7 the result is {2, 7}; with no marks and current row 4 it
    // is {4}; with no current row it is empty.
    if (!FIsSelect || !hasRows()) return {};
    if (multiSelect_ && !gdGrid->markedRows().isEmpty()) return gdGrid->markedRows();
    const int current = data().currentRow();
    return current >= 0 ? QList<int>{current} : QList<int>{};
}

QList<QVariantMap> TfrmSelectSp::selectedRows() const {
    QList<QVariantMap> rows;
    for (int row : selectedRowIndexes()) rows.append(data().rowMap(row));
    return rows;
}

QStringList TfrmSelectSp::selectedCodes() const {
    QStringList codes;
    for (int row : selectedRowIndexes()) codes << data().value(row, QStringLiteral("SPCODE")).toString().trimmed();
    return codes;
}

bool TfrmSelectSp::eventFilter(QObject* watched, QEvent* event) {
    // Keys handled here are consumed and go no further. All other events pass to TfrmBase.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == edtSpKey && enter) {
            SearchKey();
            return true;
        }
        if (watched == edtSpKey && key->key() == Qt::Key_Down) {
            edtSpKey->clear();
            gdGrid->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (watched == gdGrid && enter) {
            const int current = gdGrid->currentDataRow();
            if (multiSelect_ && current >= 0) gdGrid->setMarked(current, true);
            SelectClick();
            return true;
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmSelectSp::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    // Typing searches at once; Down goes to the rows, Enter there chooses.
    edtSpKey->setFocus(Qt::OtherFocusReason);
}

void TfrmSelectSp::done(int result) {
    try {
        // The grid layout is saved on every close, accepted or rejected, before the dialog
        // finishes.
        gdGrid->saveLayout(dm_, kLayoutName);
    } catch (...) {
        // The layout is a convenience; closing goes on.
    }
    TfrmBase::done(result);
}
