#include "masterdata/warehouse_list_page.h"

#include "access/rights_enforcement.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "framework/data_grid.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "masterdata/warehouse_edit_page.h"

namespace {

QVector<GridColumn> listColumns() {
    const auto col = [](const char* field, const char* title) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title)};
    };
    return {col("CKNAME", "仓库名称"),    col("ADDR", "所在位置"),         col("CKMAN", "仓库员"),
            col("CKPHONE", "联系电话"),   col("CKSTATE", "使用状态"),      col("CKNOTE", "备注说明"),
            col("INPUTDATE", "录入时间"), col("LASTDATE", "最后修改时间"), col("OPERMAN", "操作员")};
}

}  // namespace

TfrmZlCkInfo::TfrmZlCkInfo(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoNotLeftManager(parent), dm_(dm), rules_(dm) {
    setObjectName(QStringLiteral("frmZlCkInfo"));
    setWindowTitle(QStringLiteral("仓库设置"));
    setStoppedStateField(QStringLiteral("CKSTATE"));
    DBGrid->setColumns(listColumns());
}

void TfrmZlCkInfo::FormCreate() {
    setMainDataSet(&dm_.sharedQuery(QStringLiteral("fdZlCkInfo")));
    TfrmBaseBaseInfoNotLeftManager::FormCreate();
}

void TfrmZlCkInfo::FormShow() { LoadPage(); }

void TfrmZlCkInfo::LoadPage() {
    RefreshRecord(QString());
    DBGrid->setColumnTitles(dm_.GetFieldTitles(QStringLiteral("FTABLENAME='ZLCKINFO'")));
    ModuleIfTrue(dm_, QStringLiteral("mmCkInfo"), this);
}

void TfrmZlCkInfo::RefreshRecord(const QString& where) {
    ensureCreated();
    OpenMainData(WarehouseListRules::ListSql(where));
}

void TfrmZlCkInfo::AddRecord() {
    try {
        TfrmEditCkInfo page(dm_, this);
        page.ApplyColumnCaptions(DBGrid->columnTitles());
        page.AddRecord();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
    }
    RefreshRecord(QString());
}

void TfrmZlCkInfo::EditRecord() {
    if (!HasRecords(mainData())) {
        ShowWarning(QStringLiteral("当前没有仓库信息。"));
        return;
    }
    const QString name = mainData().value(QStringLiteral("CKNAME")).toString();
    try {
        TfrmEditCkInfo page(dm_, this);
        page.ApplyColumnCaptions(DBGrid->columnTitles());
        page.EditRecord(name);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
        return;
    }
    RefreshRecord(QString());
}

void TfrmZlCkInfo::DelRecord() {
    if (!rules_.DeleteCurrent(mainData())) return;
    mainData().removeRow(mainData().currentRow());
    MainDataChanged();
}
