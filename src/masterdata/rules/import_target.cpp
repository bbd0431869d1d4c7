/*
 * Defines the three fixed import descriptions for goods, trading units and employees. Small
 * helpers build the field and choice entries, and each target factory assembles one ImportTarget.
 * Each public accessor builds its target once, on first call, into a function-local static and
 * hands out a reference to it. Lookups by column or box are linear scans over the short lists.
 */
#include "masterdata/rules/import_target.h"

#include "core/decimal.h"

namespace {

// The goods and units targets share this pair of causes; employees use their own pair naming the
// 工号 column.
const QString kDuplicateCause1 = QStringLiteral("可能原因1：EXCEL文件中的编码列有重复值，请检查并修改");
const QString kDuplicateCause2 =
    QStringLiteral("可能原因2：EXCEL文件中的编码列与软件中已存在的编码有重复，请检查并修改");

// A field built here has no missingText, so required() is false and it may stay unmapped.
ImportField text(const char* box, const char* caption, const char* column) {
    return {QString::fromLatin1(box),
            QString::fromUtf8(caption),
            QString::fromLatin1(column),
            ImportValueKind::Text,
            {}};
}

// Setting missingText is what makes required() true for the field.
ImportField required(const char* box, const char* caption, const char* column, const char* missing) {
    ImportField f = text(box, caption, column);
    f.missingText = QString::fromUtf8(missing);
    return f;
}

ImportField typed(const char* box, const char* caption, const char* column, ImportValueKind kind) {
    ImportField f = text(box, caption, column);
    f.kind = kind;
    return f;
}

// Both initial and trueItem are the "启用" item, so the state starts as in use and is stored as a
// BOOLEAN: true for "启用", false for "停用".
ImportChoice inUseState(const char* column, const char* missing) {
    const QString on = QStringLiteral("启用");
    return {QStringLiteral("cbbSpState"),
            QStringLiteral("使用状态"),
            QString::fromLatin1(column),
            {on, QStringLiteral("停用")},
            on,
            on,
            QString::fromUtf8(missing)};
}

ImportCategory category(const char* box, const char* classTable, const char* missing) {
    return {QString::fromLatin1(box), QStringLiteral("所属类别"), QString::fromLatin1(classTable),
            QString::fromUtf8(missing)};
}

ImportTarget goods() {
    ImportTarget t;
    t.pageName = QStringLiteral("frmExcelToSp2");
    t.caption = QStringLiteral("从EXCEL中导入商品信息");
    t.table = QStringLiteral("ZLSPINFO");
    t.templateFile = QStringLiteral("商品资料模板.xls");
    using K = ImportValueKind;
    // The order matters: codeField, nameField and ImportRows::Build take the code from index 0 and
    // the name from index 1.
    t.fields = {
        required("cbbSpCode", "商品编码", "SPCODE", "请选择商品编码对应的EXCEL列。"),
        required("cbbSpName", "商品名称", "SPNAME", "请选择商品名称对应的EXCEL列。"),
        text("cbbPinPai", "品牌名称", "SPPINPAI"),
        text("cbbColor", "颜色", "SPCOLOR"),
        text("cbbSpKg", "规格型号", "SPKG"),
        text("cbbSpSn", "商品条码", "SPSN"),
        text("cbbSpDw", "计量单位", "SPDW"),
        typed("cbbSpInPrice", "预设入库价", "SPINPRICE", K::Price),
        typed("cbbSpOutPrice", "预设出库价", "SPOUTPRICE", K::Price),
        text("cbbSpNote", "备注说明", "SPNOTE"),
        typed("cbbLOW", "库存下限", "SPLOW", K::Quantity),
        typed("cbbHI", "库存上限", "SPHI", K::Quantity),
    };
    t.choices = {inUseState("SPSTATE", "请选择商品的使用状态。")};
    t.category = category("cbbSpClass", "ZlSpClass",
                          "请选择本次导入的分类，如果没有分类选择，请新建好对应的分类再导入。");
    // Units list the state box before the class box, so the same two checks run in a different
    // order there.
    t.checkOrder = QStringList{QStringLiteral("cbbSpCode"), QStringLiteral("cbbSpName"),
                               QStringLiteral("cbbSpClass"), QStringLiteral("cbbSpState")};
    t.emptyNameText = QStringLiteral("EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。");
    t.duplicateHead = QStringLiteral("导入资料失败, 商品编码有重复值：");
    t.duplicateCause1 = kDuplicateCause1;
    t.duplicateCause2 = kDuplicateCause2;
    return t;
}

ImportTarget units() {
    ImportTarget t;
    t.pageName = QStringLiteral("frmExcelToCustom2");
    t.caption = QStringLiteral("往来单位信息导入");
    t.table = QStringLiteral("ZLCUSTOM");
    t.templateFile = QStringLiteral("往来单位模板.xls");
    t.fields = {
        required("cbbCode", "编码", "CUSCODE", "请选择编码对应的EXCEL列。"),
        required("cbbName", "名称", "CUSNAME", "请选择名称对应的EXCEL列。"),
        text("cbbMan", "联系人", "CUSMAN"),
        text("cbbBank", "开户行", "CUSBANK"),
        text("cbbAddr", "联系地址", "CUSADDR"),
        text("cbbPhone", "联系电话", "CUSPHONE"),
        text("cbbEmail", "电子邮箱", "CUSEMAIL"),
        text("cbbFax", "传真", "CUSFAX"),
        text("cbbURL", "网址", "CUSURL"),
        text("cbbNote", "备注", "CUSNOTE"),
        text("cbbBankNo", "帐号", "CUSACCNO"),
        text("cbbTax", "税号", "CUSTAXNO"),
    };
    t.choices = {inUseState("CUSSTATE", "请选择使用状态。")};
    t.category =
        category("cbbSpClass", "ZlCustomClass", "请选择本次导入的分类，如没有分类，请新建好对应的分类再导。");
    t.checkOrder = QStringList{QStringLiteral("cbbCode"), QStringLiteral("cbbName"),
                               QStringLiteral("cbbSpState"), QStringLiteral("cbbSpClass")};
    // Every imported unit starts with both of these columns set to a default Decimal.
    t.constants = {{QStringLiteral("YSMONEY"), QVariant::fromValue(Decimal())},
                   {QStringLiteral("YFMONEY"), QVariant::fromValue(Decimal())}};
    t.emptyNameText = QStringLiteral("EXCEL文件中的名称列为空，不能导入。请填好EXCEL的名称列。");
    t.duplicateHead = QStringLiteral("导入资料失败, 编码有重复值：");
    t.duplicateCause1 = kDuplicateCause1;
    t.duplicateCause2 = kDuplicateCause2;
    return t;
}

ImportTarget employees() {
    ImportTarget t;
    t.pageName = QStringLiteral("frmExcelToEmp2");
    t.caption = QStringLiteral("职员信息导入");
    t.table = QStringLiteral("ZLEMPLOYEE");
    t.templateFile = QStringLiteral("职员模版.xls");
    t.fields = {
        required("cbbCode", "工号", "EMPCODE", "请选择工号对应的EXCEL列。"),
        required("cbbName", "姓名", "EMPNAME", "请选择姓名对应的EXCEL列。"),
        typed("cbbDate", "入职日期", "EMPINDATE", ImportValueKind::Date),
        text("cbbAddr", "联系地址", "EMPADDR"),
        text("cbbPhone", "联系电话", "EMPPHONE"),
        text("cbbNote", "备注", "EMPNOTE"),
    };
    const QString male = QStringLiteral("男性");
    const QString employed = QStringLiteral("在职");
    // The sex choice has an empty trueItem, so the chosen text itself is stored. The state choice
    // stores true only for "在职".
    t.choices = {
        {QStringLiteral("cbbSex"),
         QStringLiteral("性别"),
         QStringLiteral("EMPSEX"),
         {male, QStringLiteral("女性")},
         male,
         QString(),
         QStringLiteral("请选择性别。")},
        {QStringLiteral("cbbState"),
         QStringLiteral("在职状态"),
         QStringLiteral("EMPSTATE"),
         {employed, QStringLiteral("离职")},
         employed,
         employed,
         QStringLiteral("请选择职员的在职状态。")},
    };
    t.category =
        category("cbbClass", "ZlEmployeeClass", "请选择本次导入的分类，如没有选择，请新建好对应的分类再导。");
    t.checkOrder = QStringList{QStringLiteral("cbbCode"), QStringLiteral("cbbName"), QStringLiteral("cbbSex"),
                               QStringLiteral("cbbState"), QStringLiteral("cbbClass")};
    t.emptyNameText = QStringLiteral("EXCEL文件中的姓名字段为空，不能导入。请填好EXCEL列。");
    t.duplicateHead = QStringLiteral("导入资料失败, 工号有重复值：");
    t.duplicateCause1 = QStringLiteral("可能原因1：EXCEL文件中的工号列有重复值，请检查并修改");
    t.duplicateCause2 =
        QStringLiteral("可能原因2：EXCEL文件中的工号列与软件中已存在的工号有重复，请检查并修改");
    return t;
}

}  // namespace

const ImportField* ImportTarget::field(const QString& column) const {
    for (const ImportField& f : fields) {
        // Column names match without regard to case; the first match wins, and nullptr means no
        // such field.
        if (f.column.compare(column, Qt::CaseInsensitive) == 0) return &f;
    }
    return nullptr;
}

const ImportChoice* ImportTarget::choice(const QString& box) const {
    for (const ImportChoice& c : choices) {
        // Unlike field, the box name must match exactly, including case.
        if (c.box == box) return &c;
    }
    return nullptr;
}

QString ImportTarget::duplicateText(const QString& detail) const {
    const QString gap = QStringLiteral("\n\n");
    // For example, a detail D gives head, blank line, cause 1, blank line, cause 2, blank line, D.
    return duplicateHead + gap + duplicateCause1 + gap + duplicateCause2 + gap + detail;
}

const ImportTarget& ImportTarget::Goods() {
    // Built once on first use. The returned reference lives until the program ends, which
    // ImportRows needs because it keeps target_ as a reference.
    static const ImportTarget target = goods();
    return target;
}

const ImportTarget& ImportTarget::Units() {
    static const ImportTarget target = units();
    return target;
}

const ImportTarget& ImportTarget::Employees() {
    static const ImportTarget target = employees();
    return target;
}

// Build appends the sheet row to this text, since the text names no row itself.
QString ImportEmptyCodeText() {
    return QStringLiteral(
        "表格中检测到编码列有空值，不能导入。请打开EXCEL文件检查对应编码的列是否有空值，或转换为文本类型后再"
        "尝试导入。");
}
