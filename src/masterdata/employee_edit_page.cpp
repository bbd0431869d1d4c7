/*
 * Describes the employee input page as a RecordEditLayout and hands it to TfrmRecordEdit, which
 * builds the widgets. The layout holds the caption, code limits, the auto-code and default-handler
 * check boxes, and one RecordInput per ZLEMPLOYEE column. The constructor then fetches the name
 * and department inputs back by column name.
 */
#include "masterdata/employee_edit_page.h"

#include <QLineEdit>

#include "data/text_limits.h"
#include "framework/button_edit.h"

namespace {

RecordEditLayout pageLayout() {
    using Kind = RecordInput::Kind;
    // Shorthand for RecordInput::At; each call takes the column, object name, caption and kind,
    // then two placement numbers.
    const auto in = &RecordInput::At;
    RecordEditLayout l;
    l.record = &EmployeeRecord::Description();
    l.objectName = QStringLiteral("frmEditEmployee");
    l.caption = QStringLiteral("员工资料");
    l.codeCaption = QStringLiteral("职员工号");
    // The name becomes a warehouse keeper and an operator name, the code an operator code.
    l.codeMaxLength = text_limits::kEmployeeCode;
    l.autoCodeCaption = QStringLiteral("工号自动编码");
    l.autoCodeSpan = 2;
    l.defaultCaption = QStringLiteral("设为单据的默认经手人");
    l.defaultRow = 6;
    l.defaultSpan = 3;
    l.focusColumn = QStringLiteral("EMPNAME");

    RecordInput name = in("EMPNAME", "edtName", "职员姓名", Kind::Line, 1, 0);
    name.maxLength = text_limits::kEmployeeName;
    RecordInput sex = in("EMPSEX", "cbbSex", "职员性别 ", Kind::Choice, 2, 0);
    sex.items = {QStringLiteral("男性"), QStringLiteral("女性")};
    RecordInput state = in("EMPSTATE", "cbbState", "在职状态", Kind::Choice, 2, 2);
    // The state choices are the record description's own state list, so the page and the record
    // agree on the allowed values.
    state.items = l.record->states;
    RecordInput dept = in("CLASSID", "edtClass", "所属部门", Kind::Category, 3, 0);
    dept.titled = false;
    RecordInput phone = in("EMPPHONE", "edtPhone", "联系电话", Kind::Line, 4, 0);
    phone.maxLength = text_limits::kEmployeeText;
    RecordInput addr = in("EMPADDR", "edtAddr", "联系地址", Kind::Line, 4, 2);
    addr.maxLength = text_limits::kEmployeeText;
    RecordInput note = in("EMPNOTE", "mmNote", "备注说明 ", Kind::Memo, 5, 0);
    note.span = 3;
    // The mnemonic and entry-date inputs need no extra settings, so they are built inline; the
    // others were adjusted above first.
    l.inputs = {name, in("IMCODE", "edtIMCode", "拼音简码", Kind::Mnemonic, 1, 2), sex,   state,
                dept, in("EMPINDATE", "dDate", "入职日期", Kind::Date, 3, 2),      phone, addr,
                note};
    return l;
}

}  // namespace

// The base class is constructed first and has built every input from the layout by then, so
// input<>() can look up EMPNAME and CLASSID in the member initializers.
TfrmEditEmployee::TfrmEditEmployee(Tdm& dm, QWidget* parent)
    : TfrmRecordEdit(dm, pageLayout(), parent),
      edtName(input<QLineEdit>(QStringLiteral("EMPNAME"))),
      edtClass(input<ButtonEdit>(QStringLiteral("CLASSID"))) {}
