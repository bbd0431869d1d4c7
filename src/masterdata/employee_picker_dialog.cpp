/*
 * Supplies the employee picker's PickerConfig and its add action to TfrmSelectBase, which does the
 * searching and selecting.
 */
#include "masterdata/employee_picker_dialog.h"

#include "masterdata/employee_edit_page.h"

PickerConfig TfrmSelectEmp::Config() {
    PickerConfig c;
    c.record = &EmployeeRecord::Description();
    c.objectName = QStringLiteral("frmSelectEmp");
    c.caption = QStringLiteral("员工选择");
    c.sharedQuery = QStringLiteral("fdSelectEmp");
    c.keyColumns = {QStringLiteral("EmpCode"), QStringLiteral("EmpName"), QStringLiteral("EmpPhone"),
                    QStringLiteral("EmpAddr"), QStringLiteral("IMCode")};
    const auto col = [](const char* field, const char* title) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title)};
    };
    c.columns = {col("EMPCODE", "工号"),          col("EMPNAME", "姓名"),      col("EMPSEX", "性别"),
                 col("EMPPHONE", "电话"),         col("EMPADDR", "地址"),      col("EMPINDATE", "入职日期"),
                 col("EMPNOTE", "备注"),          col("EMPSTATE", "在职状态"), col("INPUTDATE", "录入时间"),
                 col("LASTDATE", "最后修改时间"), col("IMCODE", "拼音简码")};
    c.emptyText = QStringLiteral("没有职员信息。");
    c.errorPrefix = QStringLiteral("错误信息：");
    return c;
}

TfrmSelectEmp::TfrmSelectEmp(Tdm& dm, QWidget* parent) : TfrmSelectBase(dm, Config(), parent) {}

// Opens the employee input page with the picker as its parent and starts an add. The page is a
// local, so it is destroyed when the add finishes.
void TfrmSelectEmp::RunAddPage() {
    TfrmEditEmployee page(dm(), this);
    page.AddRecord();
}
