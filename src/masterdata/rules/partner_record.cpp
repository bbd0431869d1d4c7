/*
 * Describes the trading-partner kind to the generic record editor and list rules. describe fills a
 * RecordDescription with the table, key, name, state and category columns, the zero opening
 * balances, the automatic-code settings, the required checks, the referencing bill table and the
 * page messages. kColumns ties the struct's members to their columns. It yields the field list and
 * drives the conversions to and from RecordValues.
 */
#include "masterdata/rules/partner_record.h"

#include "core/decimal.h"

namespace {

using Type = RecordField::Type;

// Record members by column, in the order of the insert.
const RecordMember<PartnerRecord> kColumns[] = {
    {"CUSCODE", &PartnerRecord::code, Type::Text},    {"CUSNAME", &PartnerRecord::name, Type::Text},
    {"CUSMAN", &PartnerRecord::man, Type::Text},      {"CUSPHONE", &PartnerRecord::phone, Type::Text},
    {"CUSADDR", &PartnerRecord::addr, Type::Text},    {"CUSFAX", &PartnerRecord::fax, Type::Text},
    {"CUSEMAIL", &PartnerRecord::email, Type::Text},  {"CUSURL", &PartnerRecord::url, Type::Text},
    {"CUSBANK", &PartnerRecord::bank, Type::Text},    {"CUSACCNO", &PartnerRecord::acc, Type::Text},
    {"CUSTAXNO", &PartnerRecord::tax, Type::Text},    {"CUSNOTE", &PartnerRecord::note, Type::Text},
    {"IMCODE", &PartnerRecord::imCode, Type::Text},   {"CLASSID", &PartnerRecord::classRef, Type::ClassRef},
    {"CUSSTATE", &PartnerRecord::state, Type::State},
};

RecordDescription describe() {
    RecordDescription d;
    d.table = QStringLiteral("ZLCUSTOM");
    d.keyColumn = QStringLiteral("CUSCODE");
    d.nameColumn = QStringLiteral("CUSNAME");
    d.orderBy = QStringLiteral("CUSCODE ASC");
    d.stateColumn = QStringLiteral("CUSSTATE");
    // Position matters: inUseState reads the first text and stoppedState the second.
    d.states = {QStringLiteral("启用"), QStringLiteral("停用")};
    d.classTable = QStringLiteral("ZlCustomClass");
    d.imColumn = QStringLiteral("IMCODE");
    AppendFields(d.fields, kColumns);
    // A new partner owes and is owed nothing.
    d.insertExtras = {{QStringLiteral("YSMONEY"), QVariant::fromValue(Decimal())},
                      {QStringLiteral("YFMONEY"), QVariant::fromValue(Decimal())}};
    d.codeKind = CodeKind::TradingUnit;
    d.autoCodeOption = &SysOptions::AutoCusCode;
    d.autoCodeIniKey = QStringLiteral("AutoCusCode");
    d.required = {{QStringLiteral("CUSCODE"), QStringLiteral("编码不能为空。")},
                  {QStringLiteral("CUSNAME"), QStringLiteral("名称不能为空。")},
                  {QStringLiteral("CUSSTATE"), QStringLiteral("使用状态不能为空。")},
                  {QStringLiteral("CLASSID"), QStringLiteral("所属分类不能为空。")}};
    d.duplicateWarning = QStringLiteral("系统已存在相同的编码，请重新录入。");
    d.stopQuestion = QStringLiteral("是否要停用该信息？停用后在业务单据中将不能使用本信息，继续吗？");
    d.updateErrorPrefix = QStringLiteral("提示：");
    // Bills name partners by CUSCODE, so a named partner is not deleted, and a key change moves
    // these bills along.
    d.references = {{QStringLiteral("BUSBILL"), QStringLiteral("CUSCODE")}};
    d.keyTakenWarning = QStringLiteral("系统已存在该编码，请输入另一个。");
    d.keyGoneError = QStringLiteral("往来单位%1已不存在。");
    d.keyChangedInfo = QStringLiteral("编码修改成功，刷新往来单位资料窗口将会看到已修改的编码。");
    d.noRowsWarning = QStringLiteral("当前没有记录。");
    d.noEditWarning = QStringLiteral("当前没有往来单位资料记录。");
    d.usedWarning = QStringLiteral("该往来单位已经开始使用，不能删除，如不使用请修改为停用状态。");
    d.deleteQuestion = QStringLiteral("是否真的要删除当前选中的信息。");
    d.noImRowsWarning = QStringLiteral("当前没有往来单位记录。");
    d.imDoneInfo = QStringLiteral("生成拼音简码成功。刷新后可看到效果");
    return d;
}

}  // namespace

const RecordDescription& PartnerRecord::Description() {
    // The function-local static is built on the first call, with thread-safe initialization under
    // C++11, and the same object is returned afterwards.
    static const RecordDescription d = describe();
    return d;
}

RecordValues PartnerRecord::values() const {
    RecordValues v;
    PutMembers(*this, kColumns, v);
    return v;
}

PartnerRecord PartnerRecord::FromValues(const RecordValues& v) {
    PartnerRecord r;
    // Columns missing from v leave empty strings, because text() of an absent key converts an
    // invalid QVariant.
    TakeMembers(v, kColumns, r);
    return r;
}

// An unknown column gives None, so no input is focused.
PartnerRecord::Input PartnerRecord::InputOf(const QString& column) {
    if (column == QLatin1String("CUSCODE")) return Input::Code;
    if (column == QLatin1String("CUSNAME")) return Input::Name;
    if (column == QLatin1String("CUSSTATE")) return Input::State;
    if (column == QLatin1String("CLASSID")) return Input::Class;
    return Input::None;
}
