/*
 * Fills a RecordTreeListSpec for the employee list and passes it to TfrmRecordTreeList, which does
 * the listing, searching, editing and importing. The spec holds the shared query, module, grid
 * columns, search fields, an edit-page factory and an import action.
 */
#include "masterdata/employee_list_page.h"

#include "masterdata/employee_edit_page.h"
#include "masterdata/excel_import_pages.h"

namespace {

RecordTreeListSpec listSpec() {
    // Field names are plain ASCII and read as Latin-1; titles are Chinese source literals and must
    // be read as UTF-8.
    const auto col = [](const char* field, const char* title) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title)};
    };
    // The third argument defaults to false; only the EmpState and IMCode search fields pass true.
    const auto search = [](const char* column, const char* name, bool fixed = false) {
        return SearchField{QString::fromLatin1(column), QString::fromUtf8(name), fixed};
    };
    RecordTreeListSpec s;
    s.record = &EmployeeRecord::Description();
    s.objectName = QStringLiteral("frmZlEmployee");
    s.caption = QStringLiteral("员工资料管理");
    s.sharedQuery = QStringLiteral("fdZlEmployee");
    s.module = QStringLiteral("mmEmp");
    s.columns = {col("EMPCODE", "工号"),      col("EMPNAME", "姓名"),       col("EMPSEX", "性别"),
                 col("EMPPHONE", "联系电话"), col("EMPADDR", "联系地址"),   col("EMPINDATE", "入职日期"),
                 col("EMPNOTE", "备注说明"),  col("EMPSTATE", "在职状态"),  col("OPERMAN", "操作员"),
                 col("IMCODE", "拼音简码"),   col("INPUTDATE", "录入时间"), col("LASTDATE", "最后修改时间")};
    // Makes a fresh edit page on every call; the unique_ptr hands ownership to the caller.
    s.editPage = [](Tdm& dm, QWidget* parent) { return std::make_unique<TfrmEditEmployee>(dm, parent); };
    s.searchFields = {search("EmpCode", "工号"),          search("EmpName", "姓名"),
                      search("EmpSex", "性别"),           search("EmpPhone", "电话"),
                      search("EmpAddr", "地址"),          search("EmpState", "职员状态", true),
                      search("IMCode", "拼音简码", true), search("EmpNote", "备注")};
    // The import page lives on the stack and runs modally; the action returns only when that page
    // closes.
    s.runImport = [](Tdm& dm, QWidget* parent) {
        TfrmExcelToEmp2 page(dm, parent);
        page.exec();
    };
    return s;
}

}  // namespace

TfrmZlEmployee::TfrmZlEmployee(Tdm& dm, QWidget* parent) : TfrmRecordTreeList(dm, listSpec(), parent) {}
