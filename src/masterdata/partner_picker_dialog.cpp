/*
 * Supplies the trading-partner picker: Config describes the record, shared query, key columns,
 * grid columns and messages, TfrmSelectBase builds and runs the picker from that description, and
 * RunAddPage opens the partner input page when the operator adds a partner.
 */
#include "masterdata/partner_picker_dialog.h"

#include "masterdata/partner_edit_page.h"

// Config is static, so the description is available without building a picker, and it is built
// fresh on every call.
PickerConfig TfrmSelectCustom::Config() {
    PickerConfig c;
    c.record = &PartnerRecord::Description();
    c.objectName = QStringLiteral("frmSelectCustom");
    c.caption = QStringLiteral("往来单位选择");
    c.sharedQuery = QStringLiteral("fdSelectCustom");
    c.keyColumns = {QStringLiteral("CusCode"),  QStringLiteral("CusName"), QStringLiteral("CusMan"),
                    QStringLiteral("CusPhone"), QStringLiteral("CusAddr"), QStringLiteral("IMCode")};
    const auto col = [](const char* field, const char* title) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title)};
    };
    c.columns = {col("CUSCODE", "编码"),       col("CUSNAME", "名称"),          col("CUSADDR", "联系地址"),
                 col("CUSPHONE", "电话"),      col("CUSEMAIL", "邮箱"),         col("CUSURL", "网站"),
                 col("CUSFAX", "传真"),        col("CUSNOTE", "备注说明"),      col("CUSBANK", "开户行"),
                 col("CUSACCNO", "开户帐号"),  col("CUSTAXNO", "税号"),         col("CUSSTATE", "使用状态"),
                 col("INPUTDATE", "录入时间"), col("LASTDATE", "最后修改时间"), col("CUSMAN", "联系人"),
                 col("IMCODE", "拼音简码")};
    c.emptyText = QStringLiteral("没有客户信息。");
    c.errorPrefix = QStringLiteral("错误提示：");
    return c;
}

// Config() runs before the base constructor, which receives the finished description.
TfrmSelectCustom::TfrmSelectCustom(Tdm& dm, QWidget* parent) : TfrmSelectBase(dm, Config(), parent) {}

// The add page is modal and parented to the picker; AddRecord returns only after its exec ends,
// and the page is destroyed when this method returns.
void TfrmSelectCustom::RunAddPage() {
    TfrmEditCustom page(dm(), this);
    page.AddRecord();
}
