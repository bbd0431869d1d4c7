/*
 * Configures the generic tree-list page for trading partners: listSpec collects the grid columns,
 * search fields, edit-page factory and Excel import action into one RecordTreeListSpec, which
 * TfrmZlCustom hands to TfrmRecordTreeList.
 */
#include "masterdata/partner_list_page.h"

#include "masterdata/excel_import_pages.h"
#include "masterdata/partner_edit_page.h"

namespace {

RecordTreeListSpec listSpec() {
    // Field names are kept as Latin-1, while titles are decoded as UTF-8 because they hold Chinese
    // text.
    const auto col = [](const char* field, const char* title) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title)};
    };
    const auto search = [](const char* column, const char* name) {
        return SearchField{QString::fromLatin1(column), QString::fromUtf8(name)};
    };
    RecordTreeListSpec s;
    s.record = &PartnerRecord::Description();
    s.objectName = QStringLiteral("frmZlCustom");
    s.caption = QStringLiteral("往来单位资料管理");
    s.sharedQuery = QStringLiteral("fdZlCustom");
    s.module = QStringLiteral("mmCustom");
    s.columns = {col("CUSCODE", "编码"),       col("CUSNAME", "名称"),          col("CUSADDR", "联系地址"),
                 col("CUSPHONE", "联系电话"),  col("CUSEMAIL", "电子邮箱"),     col("CUSURL", "公司网址"),
                 col("CUSFAX", "传真号码"),    col("CUSNOTE", "备注说明"),      col("CUSBANK", "开户行名称"),
                 col("CUSACCNO", "开户账号"),  col("CUSTAXNO", "税号"),         col("CUSSTATE", "状态"),
                 col("INPUTDATE", "录入时间"), col("LASTDATE", "最后修改时间"), col("OPERMAN", "操作员"),
                 col("CUSMAN", "联系人"),      col("IMCODE", "拼音简码")};
    // Each call creates a new TfrmEditCustom, owned by the returned unique_ptr.
    s.editPage = [](Tdm& dm, QWidget* parent) { return std::make_unique<TfrmEditCustom>(dm, parent); };
    s.treeTip = QStringLiteral("右键可进行类别的操作：新增、修改等");
    // Only the IMCode entry sets SearchField's third member; the entries built by the helper leave
    // it at its default.
    s.searchFields = {
        search("CusCode", "编码"),      search("CusName", "名称"),
        search("CusMan", "联系人"),     search("CusAddr", "联系地址"),
        search("CusPhone", "联系电话"), search("CusEmail", "电子邮箱"),
        search("CusUrl", "网址"),       search("CusFax", "传真"),
        search("CusBank", "开户行"),    search("CusAccNo", "帐号"),
        search("CusTaxNo", "税号"),     {QStringLiteral("IMCode"), QStringLiteral("拼音简码"), true},
        search("CUSNOTE", "备注说明")};
    // The import page lives on the stack and runs modally, so it is destroyed as soon as exec
    // returns.
    s.runImport = [](Tdm& dm, QWidget* parent) {
        TfrmExcelToCustom2 page(dm, parent);
        page.exec();
    };
    return s;
}

}  // namespace

TfrmZlCustom::TfrmZlCustom(Tdm& dm, QWidget* parent) : TfrmRecordTreeList(dm, listSpec(), parent) {}
