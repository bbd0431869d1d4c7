/*
 * Describes the employee record to the generic record editor and list rules, and converts it to
 * and from their untyped values. One table of column-to-member bindings drives both the field list
 * of the description and the copying in values() and FromValues(). The date of joining is kept
 * outside that table as a separate Date field, always appended last. The description is built
 * once, on the first call to Description(), and shared by all later calls.
 */
#include "masterdata/rules/employee_record.h"

namespace {

using Type = RecordField::Type;

// One name shared by describe(), values() and FromValues(), so the date field is written and read
// under the same key.
const QString kInDate = QStringLiteral("EMPINDATE");

// The text members by column; the date of joining binds apart.
const RecordMember<EmployeeRecord> kColumns[] = {
    {"EMPCODE", &EmployeeRecord::code, Type::Text},    {"EMPNAME", &EmployeeRecord::name, Type::Text},
    {"EMPSEX", &EmployeeRecord::sex, Type::Text},      {"EMPPHONE", &EmployeeRecord::phone, Type::Text},
    {"EMPADDR", &EmployeeRecord::addr, Type::Text},    {"EMPNOTE", &EmployeeRecord::note, Type::Text},
    {"IMCODE", &EmployeeRecord::imCode, Type::Text},   {"CLASSID", &EmployeeRecord::classRef, Type::ClassRef},
    {"EMPSTATE", &EmployeeRecord::state, Type::State},
};

// Builds the whole description: the table and its key, name, order, state and mnemonic columns,
// the field list, automatic-code settings, required columns with their messages, and the texts
// shown by the page and list.
RecordDescription describe() {
    RecordDescription d;
    d.table = QStringLiteral("ZLEMPLOYEE");
    d.keyColumn = QStringLiteral("EMPCODE");
    d.nameColumn = QStringLiteral("EMPNAME");
    d.orderBy = QStringLiteral("EMPCODE ASC");
    d.stateColumn = QStringLiteral("EMPSTATE");
    d.states = {QStringLiteral("在职"), QStringLiteral("离职")};
    d.classTable = QStringLiteral("ZlEmployeeClass");
    d.imColumn = QStringLiteral("IMCODE");
    // The bound columns come first and the joining date is appended after them, so it is always
    // the last field.
    AppendFields(d.fields, kColumns);
    d.fields.append({kInDate, Type::Date});
    d.keyEditedInPlace = true;
    d.codeKind = CodeKind::Employee;
    // The option member and its ini key are both given, so the auto-code setting can be read from
    // the options object and also written under that key.
    d.autoCodeOption = &SysOptions::AutoEmpCode;
    d.autoCodeIniKey = QStringLiteral("AutoEmpCode");
    d.required = {{QStringLiteral("EMPCODE"), QStringLiteral("工号不能为空。")},
                  {QStringLiteral("EMPNAME"), QStringLiteral("姓名不能为空。")},
                  {QStringLiteral("EMPSEX"), QStringLiteral("请选择性别。")},
                  {QStringLiteral("CLASSID"), QStringLiteral("请选择所属分类。")},
                  {QStringLiteral("EMPSTATE"), QStringLiteral("请选择职员状态。")}};
    d.duplicateWarning = QStringLiteral("系统已存在相同的工号。");
    d.updateDuplicateWarning = QStringLiteral("系统已存在相同工号，请重新输入。");
    d.updateErrorPrefix = QStringLiteral("错误信息：");
    d.defaultSetting = {&SysOptions::DefaultEmp, QStringLiteral("DefaultEmp"), QStringLiteral("EMPNAME"),
                        QStringLiteral("默认经手人未能写入SysSet.ini。"), false};
    d.noRowsWarning = QStringLiteral("当前没有员工记录。");
    d.noEditWarning = QStringLiteral("当前没有员工记录。");
    d.deleteQuestion = QStringLiteral("是否真的要删除该员工资料。");
    d.noImRowsWarning = QStringLiteral("当前没有职员记录。");
    d.imDoneInfo = QStringLiteral("生成拼音简码成功。刷新数据后可看到效果");
    return d;
}

}  // namespace

const RecordDescription& EmployeeRecord::Description() {
    // The function-local static is initialised once, thread-safely under C++11 rules, and every
    // later call returns the same object.
    static const RecordDescription d = describe();
    return d;
}

RecordValues EmployeeRecord::values() const {
    RecordValues v;
    PutMembers(*this, kColumns, v);
    // The joining date goes in under kInDate, and makeDefault travels beside the fields rather
    // than as a column.
    v.fields.insert(kInDate, inDate);
    v.makeDefault = makeDefault;
    return v;
}

EmployeeRecord EmployeeRecord::FromValues(const RecordValues& v) {
    EmployeeRecord r;
    TakeMembers(v, kColumns, r);
    // A missing EMPINDATE entry gives an empty QVariant, and toDate() then yields a null QDate.
    r.inDate = v.fields.value(kInDate).toDate();
    r.makeDefault = v.makeDefault;
    return r;
}

// The comparison is exact and case-sensitive, and every other column falls back to Code. For
// example, "EMPSTATE" gives State, while "EMPPHONE" or "empname" give Code.
EmployeeRecord::Input EmployeeRecord::InputOf(const QString& column) {
    if (column == QLatin1String("EMPNAME")) return Input::Name;
    if (column == QLatin1String("EMPSEX")) return Input::Sex;
    if (column == QLatin1String("CLASSID")) return Input::Class;
    if (column == QLatin1String("EMPSTATE")) return Input::State;
    return Input::Code;
}
