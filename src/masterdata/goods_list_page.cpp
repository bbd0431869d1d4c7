/*
 * Runs the goods list page. Its main data set is the shared goods query, shown a page at a time in
 * the grid and filtered by the category tree on the left and by the hide-stopped check box. Every
 * reload goes through RefreshRecord, which builds the condition with GoodsStore, clears the row
 * marks and reapplies the display formats. Batch operations, mnemonic regeneration and delete are
 * handed to a GoodsListActions built for each call over the main data, and afterChange then
 * refreshes the data and drops the marks. Add and edit open TfrmEditSp modally on the same data
 * set and reload the current page afterwards.
 */
#include "masterdata/goods_list_page.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "access/rights_enforcement.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/button_menu.h"
#include "framework/class_select_dialog.h"
#include "framework/class_tree.h"
#include "framework/data_grid.h"
#include "framework/grid_pager.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "masterdata/excel_import_pages.h"
#include "masterdata/goods_edit_page.h"
#include "masterdata/goods_picker_page.h"
#include "masterdata/rules/goods_list_actions.h"
#include "printing/print_launcher.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that page, so
// destroying an older page does not clear a newer one that openInstance should return.
TfrmZlSp* g_open = nullptr;

// The label page adds goods through the goods picker: the goods in use, several rows marked.
bool pickGoodsForLabels(Tdm& dm, QWidget* parent, DataSet& chosen) {
    TfrmSelectSp picker(dm, QString(), /*multiSelect=*/true, parent);
    const bool picked = picker.ShowSpInfo(QString());
    if (picked) {
        const DataSet& goods = picker.data();
        chosen = DataSet();
        for (const DataSetColumn& c : goods.columns()) chosen.addColumn(c.name, c.type, c.size);
        for (int r : picker.selectedRowIndexes()) chosen.appendRow(goods.rowMap(r));
    }
    picker.CloseData();
    return picked;
}

const QString kClassTable = QStringLiteral("ZlSpClass");

QVector<GridColumn> goodsColumns() {
    // Field name and grid title pairs; FormCreate later sets the titles read from the field-title
    // table for ZLSPINFO.
    const char* const fields[][2] = {
        {"SPCODE", "商品编码"},       {"SPNAME", "商品名称"},       {"SPPINPAI", "品牌名称"},
        {"SPCOLOR", "商品颜色"},      {"SPKG", "规格型号"},         {"SPSN", "条形码"},
        {"SPDW", "计量单位"},         {"SPNOTE", "备注说明"},       {"INPUTDATE", "录入时间"},
        {"LASTDATE", "最后修改时间"}, {"OPERMAN", "操作员"},        {"SPSTATE", "状态"},
        {"IMCODE", "拼音简码"},       {"SPLOW", "库存下限"},        {"SPHI", "库存上限"},
        {"SPINPRICE", "预设入库价"},  {"SPOUTPRICE", "预设出库价"},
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

}  // namespace

TfrmZlSp* TfrmZlSp::openInstance() { return g_open; }

TfrmZlSp::TfrmZlSp(Tdm& dm, QWidget* parent) : TfrmBaseBaseInfoLeftManager(dm, parent) {
    setObjectName(QStringLiteral("frmZlSp"));
    setWindowTitle(QStringLiteral("商品资料管理"));
    // The query is shared through dm, so its SQL is set only when it has none yet; a page opened
    // again keeps the source already there.
    DataSet& goods = dm.sharedQuery(GoodsStore::SharedQueryName());
    if (goods.sql().isEmpty()) goods.setSource(GoodsStore::BaseSql());
    setMainDataSet(&goods);
    DBGrid->setColumns(goodsColumns());
    setStoppedStateField(QStringLiteral("SPSTATE"));
    buildControls();
    g_open = this;
}

TfrmZlSp::~TfrmZlSp() {
    if (g_open == this) g_open = nullptr;
}

void TfrmZlSp::buildControls() {
    MakeImportCommand(btnPrint);
    btnPrint->setEnabled(true);
    btnPrint->show();

    auto* bar = static_cast<QHBoxLayout*>(ttBar->layout());
    // Example: a bar holding seven items and a closing stretch has count 8, so at is 7. The five
    // new widgets take places 7 to 11, in this order, and the stretch moves to 12.
    const int at = bar->count() - 1;  // before the closing stretch
    btnPrintBarCode = new QPushButton(QStringLiteral("打印标签条码"), ttBar);
    btnPrintBarCode->setObjectName(QStringLiteral("btnPrintBarCode"));
    btnPrintBarCode->setAutoDefault(false);
    CheckBox1 = new QCheckBox(QStringLiteral("批量选择"), ttBar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    RadioButton1 = new QRadioButton(QStringLiteral("全选"), ttBar);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("全清"), ttBar);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    btnState = new QCheckBox(QStringLiteral("不显示已停用商品"), ttBar);
    btnState->setObjectName(QStringLiteral("btnState"));
    int pos = at;
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnPrintBarCode, CheckBox1, RadioButton1, RadioButton2, btnState})
        bar->insertWidget(pos++, w);
    // The select-all and clear-all buttons appear only in batch mode; SetBatchMode shows and hides
    // them.
    RadioButton1->hide();
    RadioButton2->hide();

    tvClass = new QTreeWidget(pnlLeft);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout()->addWidget(tvClass, 1);
    auto* treeMenu = new QMenu(this);
    N20 = AddNamedAction(treeMenu, QStringLiteral("N20"), QStringLiteral("刷新商品类别"));
    connect(tvClass, &QWidget::customContextMenuRequested, this,
            [this, treeMenu](const QPoint& p) { treeMenu->popup(tvClass->viewport()->mapToGlobal(p)); });
    connect(N20, &QAction::triggered, this, &TfrmZlSp::LoadTree);
    // A null current item is ignored. LoadTree blocks this signal while the tree is being filled.
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current) treeNodeChosen();
    });

    MoreMenu->addSeparator();
    N9 = AddNamedAction(MoreMenu, QStringLiteral("N9"), QStringLiteral("生成拼音简码"));
    QMenu* batch = MoreMenu->addMenu(QStringLiteral("批量操作"));
    batch->menuAction()->setObjectName(QStringLiteral("N10"));
    N11 = AddNamedAction(batch, QStringLiteral("N11"), QStringLiteral("批量停用当前表格中的商品"));
    N15 = AddNamedAction(batch, QStringLiteral("N15"), QStringLiteral("批量启用当前表格中的商品"));
    N16 = AddNamedAction(batch, QStringLiteral("N16"), QStringLiteral("批量设置当前表格商品上限"));
    N17 = AddNamedAction(batch, QStringLiteral("N17"), QStringLiteral("批量设置当前表格商品下限"));
    N18 = AddNamedAction(batch, QStringLiteral("N18"), QStringLiteral("批量设置当前表格商品分类"));

    using Op = GoodsStore::BatchOperation;
    connect(N9, &QAction::triggered, this, &TfrmZlSp::RegenerateMnemonics);
    connect(N11, &QAction::triggered, this, [this] { RunBatch(Op::Stop); });
    connect(N15, &QAction::triggered, this, [this] { RunBatch(Op::Start); });
    connect(N16, &QAction::triggered, this, [this] { RunBatch(Op::UpperLimit); });
    connect(N17, &QAction::triggered, this, [this] { RunBatch(Op::LowerLimit); });
    connect(N18, &QAction::triggered, this, [this] { RunBatch(Op::Category); });
    connect(CheckBox1, &QCheckBox::toggled, this, &TfrmZlSp::SetBatchMode);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { DBGrid->markAll(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { DBGrid->clearMarks(); });
    connect(btnState, &QCheckBox::toggled, this, &TfrmZlSp::hideStoppedToggled);
    // Marks belong to the rows of one load, paging included.
    connect(pager(), &GridPager::pageLoaded, DBGrid, &DataGrid::clearMarks);
    // The label page gets its goods through pickGoodsForLabels, which opens a multi-select picker.
    connect(btnPrintBarCode, &QPushButton::clicked, this, [this] {
        ShowBarcodeLabels(
            dm(), {},
            [this](QWidget* parent, DataSet& chosen) { return pickGoodsForLabels(dm(), parent, chosen); },
            this);
    });
}

void TfrmZlSp::FormCreate() {
    TfrmBaseBaseInfoLeftManager::FormCreate();
    const SessionState& s = dm().session();
    {
        // Setting the saved value with signals blocked keeps hideStoppedToggled from writing the
        // key again and starting its own refresh; LoadTree below does the one load.
        const QSignalBlocker quiet(btnState);
        btnState->setChecked(s.SpState);
    }
    LoadTree();
    DBGrid->setColumnTitles(dm().GetFieldTitles(QStringLiteral("FTABLENAME='ZLSPINFO'")));
    ModuleIfTrue(dm(), QStringLiteral("mmSpInfo"), this);
}

void TfrmZlSp::LoadTree() {
    // Blocking the tree's signals keeps the filling from calling treeNodeChosen; a single reload
    // follows.
    const QSignalBlocker quiet(tvClass);
    LoadClassTree(dm(), kClassTable, tvClass);
    // The root is selected: the list shows every category.
    RefreshRecord(QString());
}

void TfrmZlSp::treeNodeChosen() {
    QTreeWidgetItem* item = tvClass->currentItem();
    // With no item or the root, every category is listed. Any other item restricts the list to the
    // ids that class_tree::IdList gives for it.
    if (!item || class_tree::IsRoot(item))
        RefreshRecord(QString());
    else
        RefreshRecord(GoodsStore::ClassCondition(class_tree::IdList(item)));
}

void TfrmZlSp::RefreshRecord(const QString& where) {
    // The hide-stopped state is read from the check box on every reload, so tree and search
    // reloads keep that filter.
    const QString condition = GoodsStore::ListCondition(where, btnState->isChecked());
    DataSet& goods = mainData();
    // Marks belong to the rows of one load.
    DBGrid->clearMarks();
    OpenMainData(GoodsStore::ListSql(goods.sql(), condition));
    applyFormats();
}

void TfrmZlSp::applyFormats() {
    DataSet& goods = mainData();
    // Returns early when the loaded data set has no SPINPRICE column; no format is then set on any
    // column.
    if (!goods.hasColumn(QStringLiteral("SPINPRICE"))) return;
    const SessionState& s = dm().session();
    goods.setDisplayFormat(QStringLiteral("SPINPRICE"), s.PriceSet);
    goods.setDisplayFormat(QStringLiteral("SPOUTPRICE"), s.PriceSet);
    goods.setDisplayFormat(QStringLiteral("SPHI"), s.CountSet);
    goods.setDisplayFormat(QStringLiteral("SPLOW"), s.CountSet);
    goods.setDisplayFormat(QStringLiteral("SPSTATE"), QStringLiteral("启用;停用"));
    DBGrid->refreshValues();
}

void TfrmZlSp::hideStoppedToggled(bool on) {
    SessionState& s = dm().session();
    // The choice is kept in the session and written under the key SpState, so the next FormCreate
    // restores it.
    s.SpState = on;
    s.saveKey(s.sysSetPath(), QStringLiteral("SpState"));
    RefreshRecord(on ? QStringLiteral(" where SpState=true ") : QString());
}

void TfrmZlSp::LoadSearchFields() {
    const char* const fields[][2] = {
        {"SpCode", "商品编码"},   {"SpName", "商品名称"}, {"SpKg", "规格型号"}, {"SpDW", "单位"},
        {"SpPinPai", "品牌名称"}, {"SpColor", "颜色"},    {"SpSn", "条形码"},   {"SpNote", "备注说明"},
    };
    // Each caption comes from GetFieldInfoOnlyOne, given the fixed title and a condition on the
    // upper-cased column name; for example, SpKg gives FFIELDNAME='SPKG'. IMCode is added
    // afterwards with a fixed caption.
    for (const auto& f : fields) {
        const QString column = QString::fromLatin1(f[0]);
        const QString shown = dm().GetFieldInfoOnlyOne(
            QString::fromUtf8(f[1]),
            QStringLiteral("FTABLENAME='ZLSPINFO' AND FFIELDNAME='%1'").arg(column.toUpper()));
        AddSearchField(column, shown);
    }
    AddSearchField(QStringLiteral("IMCode"), QStringLiteral("拼音简码"));
}

void TfrmZlSp::SetBatchMode(bool on) {
    // When called from code with a state the box lacks, it only sets the box, and the toggled
    // signal calls it again with a matching state for the real work. Example: with the box
    // unchecked, SetBatchMode(true) leads to setChecked(true), then toggled(true), then
    // SetBatchMode(true), which continues past this check.
    if (CheckBox1->isChecked() != on) {
        CheckBox1->setChecked(on);  // runs this again through the signal
        return;
    }
    RadioButton1->setVisible(on);
    RadioButton2->setVisible(on);
    // The check box per row is the multi-row selection of this grid.
    DBGrid->setMarking(on);
    if (on) ShowInfo(QStringLiteral("多项选择后可以点击工具条的【更多】按钮执行批量操作菜单或批量删除"));
}

bool TfrmZlSp::batchMode() const { return CheckBox1->isChecked(); }

QString TfrmZlSp::pickCategory() {
    TfrmClassSelect picker(dm(), this);
    picker.ShowMe(kClassTable);
    return picker.GetClass();
}

void TfrmZlSp::afterChange() {
    MainDataChanged();
    DBGrid->clearMarks();
}

void TfrmZlSp::RunBatch(GoodsStore::BatchOperation operation) {
    GoodsListActions actions(dm(), mainData());
    // The category picker is passed as a callback, so its dialog opens only if the action asks for
    // it. The batch flag and the marked rows go along, and afterChange runs whatever the outcome.
    actions.Batch(operation, batchMode(), DBGrid->markedRows(), [this] { return pickCategory(); });
    afterChange();
}

void TfrmZlSp::RegenerateMnemonics() {
    GoodsListActions actions(dm(), mainData());
    actions.RegenerateMnemonics();
    afterChange();
}

void TfrmZlSp::DelRecord() {
    GoodsListActions actions(dm(), mainData());
    // The grid's current row is copied to the data set first, so the current record is the row the
    // operator is on. afterChange runs only when Delete returns true.
    if (DBGrid->currentDataRow() >= 0) mainData().setCurrentRow(DBGrid->currentDataRow());
    if (actions.Delete(batchMode(), DBGrid->markedRows())) afterChange();
}

void TfrmZlSp::AddRecord() {
    // Errors from building or showing the editor are reported. Either way the page is reloaded at
    // the same page index.
    try {
        TfrmEditSp editor(dm(), mainData(), this);
        editor.AddRecord();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
    }
    dm().PageQuery(mainData(), iPageIndex());
    afterChange();
}

void TfrmZlSp::EditRecord() {
    if (!HasRecords(mainData())) {
        ShowWarning(QStringLiteral("当前没有商品记录。"));
        return;
    }
    if (DBGrid->currentDataRow() >= 0) mainData().setCurrentRow(DBGrid->currentDataRow());
    // The row is remembered before the edit and restored after the reload only while it is still
    // in range. For example, row 5 comes back when the page still has 6 or more rows and is left
    // alone when it has fewer.
    const int row = mainData().currentRow();
    try {
        TfrmEditSp editor(dm(), mainData(), this);
        editor.EditRecord(mainData().value(QStringLiteral("SPCODE")).toString());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
    }
    dm().PageQuery(mainData(), iPageIndex());
    MainDataChanged();
    if (row >= 0 && row < mainData().rowCount()) DBGrid->setCurrentDataRow(row);
}

void TfrmZlSp::PrintRecord() {
    {
        // The import page is destroyed at the end of this block, before the tree and the list
        // reload.
        TfrmExcelToSp2 page(dm(), this);
        page.exec();
    }
    // The picker of the page may have added categories; the list shows every category again.
    LoadTree();
    afterChange();
}

void TfrmZlSp::ClassRecord() {
    // Opens the category selector on ZlSpClass. The tree is reloaded afterwards so that changes
    // made there show up, and LoadTree also reloads the list.
    TfrmClassSelect manager(dm(), this);
    manager.ShowMe(kClassTable);
    LoadTree();
}
