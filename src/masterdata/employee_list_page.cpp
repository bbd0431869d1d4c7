#include "masterdata/employee_list_page.h"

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
#include "masterdata/employee_edit_page.h"
#include "masterdata/excel_import_pages.h"

namespace {

QVector<GridColumn> listColumns() {
    const auto col = [](const char* field, const char* title) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title)};
    };
    return {col("EMPCODE", "工号"),      col("EMPNAME", "姓名"),       col("EMPSEX", "性别"),
            col("EMPPHONE", "联系电话"), col("EMPADDR", "联系地址"),   col("EMPINDATE", "入职日期"),
            col("EMPNOTE", "备注说明"),  col("EMPSTATE", "在职状态"),  col("OPERMAN", "操作员"),
            col("IMCODE", "拼音简码"),   col("INPUTDATE", "录入时间"), col("LASTDATE", "最后修改时间")};
}

}  // namespace

TfrmZlEmployee::TfrmZlEmployee(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoLeftManager(parent), dm_(dm), rules_(dm) {
    setObjectName(QStringLiteral("frmZlEmployee"));
    setWindowTitle(QStringLiteral("员工资料管理"));
    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* treeMenu = new QMenu(this);
    connect(AddNamedAction(treeMenu, QStringLiteral("N2"), QStringLiteral("刷新类别")), &QAction::triggered,
            this, [this] { loadClasses(); });
    connect(tvClass, &QWidget::customContextMenuRequested, this,
            [this, treeMenu](const QPoint& pos) { treeMenu->popup(tvClass->viewport()->mapToGlobal(pos)); });
    leftLayout()->addWidget(tvClass, 1);
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) RefreshRecord(EmployeeListRules::ClassWhere(class_tree::IdList(item)));
    });

    connect(AddNamedAction(MoreMenu, QStringLiteral("mmImCode"), QStringLiteral("生成拼音简码")),
            &QAction::triggered, this, &TfrmZlEmployee::RegenerateImCodes);
    MakeImportCommand(btnPrint);
    btnPrint->setEnabled(true);
    btnPrint->show();
    setStoppedStateField(QStringLiteral("EMPSTATE"));
    DBGrid->setColumns(listColumns());
}

void TfrmZlEmployee::FormCreate() {
    setMainDataSet(&dm_.sharedQuery(QStringLiteral("fdZlEmployee")));
    TfrmBaseBaseInfoLeftManager::FormCreate();
}

void TfrmZlEmployee::FormShow() { LoadPage(); }

void TfrmZlEmployee::LoadPage() {
    ensureCreated();
    loadClasses();
    if (!IsDataSetOpen(mainData())) RefreshRecord(QString());
    DBGrid->setColumnTitles(dm_.GetFieldTitles(QStringLiteral("FTABLENAME='ZLEMPLOYEE'")));
    ModuleIfTrue(dm_, QStringLiteral("mmEmp"), this);
}

void TfrmZlEmployee::loadClasses() { LoadClassTree(QStringLiteral("ZlEmployeeClass"), tvClass); }

void TfrmZlEmployee::LoadSearchFields() {
    const auto field = [this](const char* column, const char* fallback) {
        const QString name = QString::fromLatin1(column);
        const QString shown = dm_.GetFieldInfoOnlyOne(
            QString::fromUtf8(fallback),
            QStringLiteral("FTABLENAME='ZLEMPLOYEE' AND FFIELDNAME='%1'").arg(name.toUpper()));
        AddSearchField(name, shown.trimmed());
    };
    field("EmpCode", "工号");
    field("EmpName", "姓名");
    field("EmpSex", "性别");
    field("EmpPhone", "电话");
    field("EmpAddr", "地址");
    AddSearchField(QStringLiteral("EmpState"), QStringLiteral("职员状态"));
    AddSearchField(QStringLiteral("IMCode"), QStringLiteral("拼音简码"));
    field("EmpNote", "备注");
}

void TfrmZlEmployee::RefreshRecord(const QString& where) {
    ensureCreated();
    OpenMainData(EmployeeListRules::ListSql(where));
}

void TfrmZlEmployee::AddRecord() {
    try {
        TfrmEditEmployee page(dm_, this);
        page.ApplyColumnCaptions(DBGrid->columnTitles());
        page.AddRecord();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
    }
    RefreshRecord(EmployeeListRules::ClassWhere(class_tree::IdList(tvClass->currentItem())));
}

void TfrmZlEmployee::EditRecord() {
    if (!HasRecords(mainData())) {
        ShowWarning(QStringLiteral("当前没有员工记录。"));
        return;
    }
    const QString code = mainData().value(QStringLiteral("EMPCODE")).toString();
    try {
        TfrmEditEmployee page(dm_, this);
        page.ApplyColumnCaptions(DBGrid->columnTitles());
        page.EditRecord(code);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
        return;
    }
    RefreshRecord(EmployeeListRules::ClassWhere(class_tree::IdList(tvClass->currentItem())));
}

void TfrmZlEmployee::DelRecord() {
    if (!rules_.DeleteCurrent(mainData())) return;
    mainData().removeRow(mainData().currentRow());
    MainDataChanged();
}

void TfrmZlEmployee::PrintRecord() {
    {
        TfrmExcelToEmp2 page(dm_, this);
        page.exec();
    }
    // The picker of the page may have added categories.
    loadClasses();
    RefreshRecord(EmployeeListRules::ClassWhere(class_tree::IdList(tvClass->currentItem())));
}

void TfrmZlEmployee::ClassRecord() {
    TfrmClassSelect manager(this);
    manager.ShowMe(QStringLiteral("ZlEmployeeClass"));
    loadClasses();
}

void TfrmZlEmployee::RegenerateImCodes() {
    rules_.RegenerateImCodes(mainData());
    mainData().first();
    DBGrid->setCurrentDataRow(0);
}
