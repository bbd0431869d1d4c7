/*
 * Builds the trading-partner input page by describing it as data: pageLayout fills a
 * RecordEditLayout with the captions, key-change texts and input list, and TfrmRecordEdit creates
 * the widgets from it. The constructor then fetches four of those widgets by column name, so every
 * column it asks for must appear in pageLayout.
 */
#include "masterdata/partner_edit_page.h"

#include <QComboBox>
#include <QLineEdit>

#include "framework/button_edit.h"

namespace {

RecordEditLayout pageLayout() {
    using Kind = RecordInput::Kind;
    // Shorthand for plain one-line inputs: row and col place the caption label, and
    // TfrmRecordEdit::addInput puts the input itself at col + 1.
    const auto line = [](const char* column, const char* name, const char* caption, int row, int col) {
        return RecordInput::At(column, name, caption, Kind::Line, row, col);
    };
    RecordEditLayout l;
    l.record = &PartnerRecord::Description();
    l.objectName = QStringLiteral("frmEditCustom");
    l.caption = QStringLiteral("往来单位资料");
    l.autoCodeCaption = QStringLiteral("自动编码");
    l.keyChangeCaption = QStringLiteral("修改编码");
    // The "修改编码" button goes into row 0, column 3 of the input grid, next to the code box.
    l.keyChangeCol = 3;
    l.keyChangeTitle = QStringLiteral("编码修改");
    l.keyChangePrompt = QStringLiteral("请输入一个新的编码");
    // After an automatic code is taken or a record is loaded, focus lands on the name box.
    l.focusColumn = QStringLiteral("CUSNAME");

    // The base page rewrites a Mnemonic box from the record's name column on every change of that
    // text, so it is read-only here.
    RecordInput im = line("IMCODE", "edtIMCode", "拼音", 1, 2);
    im.kind = Kind::Mnemonic;
    im.readOnly = true;
    RecordInput cls = RecordInput::At("CLASSID", "edtClass", "所属类别", Kind::Category, 2, 0);
    // An untitled input's label is left out of labels_, so ApplyColumnCaptions never renames
    // "所属类别".
    cls.titled = false;
    RecordInput state = RecordInput::At("CUSSTATE", "cbbState", "使用状态 ", Kind::Choice, 2, 2);
    // The combo box is not editable, so the record's own state list is the only set of values it
    // can hold.
    state.items = l.record->states;
    // fill walks this list in order, so IMCODE is loaded after CUSNAME: the stored mnemonic
    // overwrites the one recomputed when the name is set.
    l.inputs = {line("CUSNAME", "edtName", "名称", 1, 0),
                im,
                cls,
                state,
                line("CUSMAN", "edtMan", "联系人", 3, 0),
                line("CUSPHONE", "edtPhone", "电话", 3, 2),
                line("CUSADDR", "edtAddr", "联系地址", 4, 0),
                line("CUSFAX", "edtFax", "传真", 4, 2),
                line("CUSEMAIL", "edtEmail", "电子邮箱", 5, 0),
                line("CUSURL", "edtUrl", "企业网址", 5, 2),
                line("CUSBANK", "edtBank", "开户行", 6, 0),
                line("CUSACCNO", "edtAcc", "帐号", 6, 2),
                line("CUSTAXNO", "edtTax", "税号", 7, 0),
                line("CUSNOTE", "edtRemark", "备注说明", 7, 2)};
    return l;
}

}  // namespace

TfrmEditCustom::TfrmEditCustom(Tdm& dm, QWidget* parent)
    : TfrmRecordEdit(dm, pageLayout(), parent),
      edtName(input<QLineEdit>(QStringLiteral("CUSNAME"))),
      edtIMCode(input<QLineEdit>(QStringLiteral("IMCODE"))),
      edtClass(input<ButtonEdit>(QStringLiteral("CLASSID"))),
      cbbState(input<QComboBox>(QStringLiteral("CUSSTATE"))) {}
