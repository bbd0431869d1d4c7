#include "masterdata/partner_list_page.h"

#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "access/rights_enforcement.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "framework/button_menu.h"
#include "framework/class_select_dialog.h"
#include "framework/class_tree.h"
#include "framework/data_grid.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "masterdata/excel_import_pages.h"
#include "masterdata/partner_edit_page.h"

namespace {

QVector<GridColumn> listColumns() {
    const auto col = [](const char* field, const char* title) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title)};
    };
    return {col("CUSCODE", "编码"),       col("CUSNAME", "名称"),          col("CUSADDR", "联系地址"),
            col("CUSPHONE", "联系电话"),  col("CUSEMAIL", "电子邮箱"),     col("CUSURL", "公司网址"),
            col("CUSFAX", "传真号码"),    col("CUSNOTE", "备注说明"),      col("CUSBANK", "开户行名称"),
            col("CUSACCNO", "开户账号"),  col("CUSTAXNO", "税号"),         col("CUSSTATE", "状态"),
            col("INPUTDATE", "录入时间"), col("LASTDATE", "最后修改时间"), col("OPERMAN", "操作员"),
            col("CUSMAN", "联系人"),      col("IMCODE", "拼音简码")};
}

}  // namespace

TfrmZlCustom::TfrmZlCustom(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoLeftManager(parent), dm_(dm), rules_(dm) {
    setObjectName(QStringLiteral("frmZlCustom"));
    setWindowTitle(QStringLiteral("往来单位资料管理"));
    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setToolTip(QStringLiteral("右键可进行类别的操作：新增、修改等"));
    tvClass->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* treeMenu = new QMenu(this);
    connect(AddNamedAction(treeMenu, QStringLiteral("N2"), QStringLiteral("刷新类别")), &QAction::triggered,
            this, [this] { loadClasses(); });
    connect(tvClass, &QWidget::customContextMenuRequested, this,
            [this, treeMenu](const QPoint& pos) { treeMenu->popup(tvClass->viewport()->mapToGlobal(pos)); });
    leftLayout()->addWidget(tvClass, 1);
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) RefreshRecord(PartnerListRules::ClassWhere(class_tree::IdList(item)));
    });

    connect(AddNamedAction(MoreMenu, QStringLiteral("mmImCode"), QStringLiteral("生成拼音简码")),
            &QAction::triggered, this, &TfrmZlCustom::RegenerateImCodes);
    MakeImportCommand(btnPrint);
    btnPrint->setEnabled(true);
    btnPrint->show();
    setStoppedStateField(QStringLiteral("CUSSTATE"));
    DBGrid->setColumns(listColumns());
}

void TfrmZlCustom::FormCreate() {
    setMainDataSet(&dm_.sharedQuery(QStringLiteral("fdZlCustom")));
    TfrmBaseBaseInfoLeftManager::FormCreate();
}

void TfrmZlCustom::FormShow() { LoadPage(); }

void TfrmZlCustom::LoadPage() {
    ensureCreated();
    loadClasses();
    if (!IsDataSetOpen(mainData())) RefreshRecord(QString());
    DBGrid->setColumnTitles(dm_.GetFieldTitles(QStringLiteral("FTABLENAME='ZLCUSTOM'")));
    ModuleIfTrue(dm_, QStringLiteral("mmCustom"), this);
}

void TfrmZlCustom::loadClasses() { LoadClassTree(QStringLiteral("ZlCustomClass"), tvClass); }

void TfrmZlCustom::LoadSearchFields() {
    const auto field = [this](const char* column, const char* fallback) {
        const QString name = QString::fromLatin1(column);
        const QString shown = dm_.GetFieldInfoOnlyOne(
            QString::fromUtf8(fallback),
            QStringLiteral("FTABLENAME='ZLCUSTOM' AND FFIELDNAME='%1'").arg(name.toUpper()));
        AddSearchField(name, shown.trimmed());
    };
    field("CusCode", "编码");
    field("CusName", "名称");
    field("CusMan", "联系人");
    field("CusAddr", "联系地址");
    field("CusPhone", "联系电话");
    field("CusEmail", "电子邮箱");
    field("CusUrl", "网址");
    field("CusFax", "传真");
    field("CusBank", "开户行");
    field("CusAccNo", "帐号");
    field("CusTaxNo", "税号");
    AddSearchField(QStringLiteral("IMCode"), QStringLiteral("拼音简码"));
    field("CUSNOTE", "备注说明");
}

void TfrmZlCustom::RefreshRecord(const QString& where) {
    ensureCreated();
    OpenMainData(PartnerListRules::ListSql(where));
}

void TfrmZlCustom::AddRecord() {
    try {
        TfrmEditCustom page(dm_, this);
        page.ApplyColumnCaptions(DBGrid->columnTitles());
        page.AddRecord();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
    }
    RefreshRecord(PartnerListRules::ClassWhere(class_tree::IdList(tvClass->currentItem())));
}

void TfrmZlCustom::EditRecord() {
    if (!HasRecords(mainData())) {
        ShowWarning(QStringLiteral("当前没有往来单位资料记录。"));
        return;
    }
    const QString code = mainData().value(QStringLiteral("CUSCODE")).toString();
    try {
        TfrmEditCustom page(dm_, this);
        page.ApplyColumnCaptions(DBGrid->columnTitles());
        page.EditRecord(code);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
        return;
    }
    RefreshRecord(PartnerListRules::ClassWhere(class_tree::IdList(tvClass->currentItem())));
}

void TfrmZlCustom::DelRecord() {
    if (!rules_.DeleteCurrent(mainData())) return;
    mainData().removeRow(mainData().currentRow());
    MainDataChanged();
}

void TfrmZlCustom::PrintRecord() {
    {
        TfrmExcelToCustom2 page(dm_, this);
        page.exec();
    }
    // The picker of the page may have added categories.
    loadClasses();
    RefreshRecord(PartnerListRules::ClassWhere(class_tree::IdList(tvClass->currentItem())));
}

void TfrmZlCustom::ClassRecord() {
    TfrmClassSelect manager(this);
    manager.ShowMe(QStringLiteral("ZlCustomClass"));
    loadClasses();
}

void TfrmZlCustom::RegenerateImCodes() {
    rules_.RegenerateImCodes(mainData());
    mainData().first();
    DBGrid->setCurrentDataRow(0);
}
