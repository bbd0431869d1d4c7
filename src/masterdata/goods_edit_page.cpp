/*
 * Implements the goods input dialog on top of TfrmBaseBaseInfoInput. buildInputs adds the goods
 * fields to the base grid. PrepareAdd fills them from an auto code, and PrepareEdit from the
 * current row of the goods data set passed in. CheckInput, SaveNewRecord and SaveChangedRecord
 * turn the inputs into a GoodsForm and a GoodsRecord for CheckGoodsForm and GoodsStore. After a
 * save, writeRow copies the record into that data set so the list shows it without reloading; the
 * code can also be changed in place while editing.
 */
#include "masterdata/goods_edit_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/pinyin_code.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/text_limits.h"
#include "framework/button_edit.h"
#include "framework/class_select_dialog.h"
#include "framework/data_grid.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "masterdata/goods_list_page.h"
#include "masterdata/partner_pages.h"
#include "masterdata/rules/goods_store.h"

namespace {

// Format of the LASTDATE and INPUTDATE strings written by writeRow.
const QString kAuditFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// A test's picker in place of the type-list dialog; empty for the dialog.
TfrmEditSp::TypeWordPicker& typeWordPicker() {
    // A function-local static shared by every TfrmEditSp; it stays empty until setTypeWordPicker
    // installs a function.
    static TfrmEditSp::TypeWordPicker picker;
    return picker;
}

// Allows editing and movement keys, the period, and the digits 0 to 9. A minus sign, letters and
// digits typed with Shift held are refused, so only unsigned decimals can be typed.
bool numberKeyAllowed(const QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Period:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && !(key->modifiers() & Qt::ShiftModifier);
    }
}

// Stored values are trimmed before they are shown or compared.
QString text(const QVariant& v) { return v.toString().trimmed(); }

}  // namespace

void TfrmEditSp::setTypeWordPicker(TypeWordPicker picker) {
    // Passing an empty function brings back the type-list dialog for every later pick.
    typeWordPicker() = std::move(picker);
}

TfrmEditSp::TfrmEditSp(Tdm& dm, DataSet& goods, QWidget* parent)
    : TfrmBaseBaseInfoInput(dm, parent), goods_(goods) {
    setObjectName(QStringLiteral("frmEditSp"));
    buildInputs();
}

void TfrmEditSp::buildInputs() {
    QGridLayout* grid = inputGrid();
    lbCode->setText(QStringLiteral("商品编码"));
    btnAutoCode = new QCheckBox(QStringLiteral("自动编码"), this);
    btnAutoCode->setObjectName(QStringLiteral("btnAutoCode"));
    btnEditCode = new QPushButton(QStringLiteral("修改编码"), this);
    btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
    btnEditCode->setAutoDefault(false);
    // Hidden while adding; PrepareEdit shows it.
    btnEditCode->hide();
    grid->addWidget(btnAutoCode, 0, 2);
    grid->addWidget(btnEditCode, 0, 3);

    // Row 0 holds the code line with its two buttons, so the goods rows start at 1.
    int row = 1;
    // Creates the label into the given member, names the edit, and puts the label in column 0 and
    // the edit across columns 1 to 3.
    auto addRow = [&](QLabel*& label, const QString& caption, QWidget* edit, const char* name) {
        label = new QLabel(caption, this);
        edit->setObjectName(QString::fromLatin1(name));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 3);
        ++row;
    };
    // The category label has no member, so a local receives it.
    QLabel* lbCls = nullptr;
    addRow(lbName, QStringLiteral("商品名称"), edtName = new QLineEdit(this), "edtName");
    addRow(lbIMCode, QStringLiteral("拼音简码"), edtIMCode = new QLineEdit(this), "edtIMCode");
    addRow(lbCls, QStringLiteral("所属类别"), cbbCls = new ButtonEdit(this), "cbbCls");
    addRow(lbState, QStringLiteral("使用状态 "), cbbState = new QComboBox(this), "cbbState");
    addRow(lbDW, QStringLiteral("计量单位"), edtDW = new ButtonEdit(this), "edtDW");
    addRow(lbKG, QStringLiteral("商品规格"), edtKG = new ButtonEdit(this), "edtKG");
    addRow(lbPinPai, QStringLiteral("品牌名称"), edtPinPai = new ButtonEdit(this), "edtPinPai");
    addRow(lbColor, QStringLiteral("商品颜色"), edtColor = new ButtonEdit(this), "edtColor");
    addRow(lbSn, QStringLiteral("条形码"), edtSn = new QLineEdit(this), "edtSn");
    addRow(lbInPrice, QStringLiteral("成本单价"), edtInPrice = new QLineEdit(this), "edtInPrice");
    addRow(lbOutPrice, QStringLiteral("送货单价"), edtOutPrice = new QLineEdit(this), "edtOutPrice");
    addRow(lbLow, QStringLiteral("库存下限"), edtLow = new QLineEdit(this), "edtLow");
    addRow(lbHi, QStringLiteral("库存上限"), edtHi = new QLineEdit(this), "edtHi");
    addRow(lbRemark, QStringLiteral("备注"), edtRemark = new QLineEdit(this), "edtRemark");

    // Goods texts are copied into the stock rows (STOCKINFO), whose columns are the shortest.
    for (QLineEdit* e : {edtCode, edtName, static_cast<QLineEdit*>(edtDW), static_cast<QLineEdit*>(edtKG),
                         static_cast<QLineEdit*>(edtPinPai), static_cast<QLineEdit*>(edtColor), edtSn})
        e->setMaxLength(text_limits::kGoodsText);
    // The remark has its own, separate length limit.
    edtRemark->setMaxLength(text_limits::kGoodsNote);
    // The mnemonic is only computed from the name, and the category only comes from the picker, so
    // neither can be typed.
    edtIMCode->setReadOnly(true);
    cbbCls->setReadOnly(true);
    // Editable, so any state text can be entered; CheckGoodsForm decides whether it is valid.
    cbbState->setEditable(true);
    cbbState->addItems({QString::fromUtf8(kGoodsStateStopped), QString::fromUtf8(kGoodsStateInUse)});
    cbbState->setCurrentText(QString::fromUtf8(kGoodsStateInUse));
    // Only these four number edits go through eventFilter's key check.
    for (QLineEdit* e : {edtInPrice, edtOutPrice, edtLow, edtHi}) e->installEventFilter(this);

    // Every name change recomputes the mnemonic, including the setText calls in PrepareEdit.
    connect(edtName, &QLineEdit::textChanged, this, [this](const QString& name) { edtIMCode->setText(PinyinCode(name)); });
    connect(btnAutoCode, &QCheckBox::clicked, this, &TfrmEditSp::AutoCodeToggled);
    connect(btnEditCode, &QPushButton::clicked, this, &TfrmEditSp::EditCodeClick);
    connect(cbbCls, &ButtonEdit::buttonClicked, this, &TfrmEditSp::PickCategory);
    connect(edtColor, &ButtonEdit::buttonClicked, this, [this] { PickTypeWord(edtColor, 1); });
    connect(edtPinPai, &ButtonEdit::buttonClicked, this, [this] { PickTypeWord(edtPinPai, 2); });
    connect(edtKG, &ButtonEdit::buttonClicked, this, [this] { PickTypeWord(edtKG, 3); });
    connect(edtDW, &ButtonEdit::buttonClicked, this, [this] { PickTypeWord(edtDW, 6); });
}

// Returning true swallows a refused key press; every other event goes on to the base filter.
bool TfrmEditSp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
        !numberKeyAllowed(static_cast<QKeyEvent*>(event)))
        return true;
    return TfrmBaseBaseInfoInput::eventFilter(watched, event);
}

// Labels take the column titles of the open goods list's grid. If no list is open or its data is
// closed, the default captions stay. An empty title also keeps its label's caption.
void TfrmEditSp::applyColumnCaptions() {
    const TfrmZlSp* list = TfrmZlSp::openInstance();
    if (!list || !list->DBGrid->isDataOpen()) return;
    const std::pair<QLabel*, const char*> labels[] = {
        {lbCode, "spcode"},   {lbName, "spname"},   {lbSn, "SpSn"},        {lbHi, "SpHI"},
        {lbLow, "SpLow"},     {lbState, "SpState"}, {lbKG, "spkg"},        {lbPinPai, "sppinpai"},
        {lbColor, "spcolor"}, {lbIMCode, "imcode"}, {lbDW, "spdw"},        {lbInPrice, "SpinPrice"},
        {lbOutPrice, "SpOutPrice"}, {lbRemark, "SpNote"},
    };
    for (const auto& l : labels) {
        const QString title = list->DBGrid->columnTitle(QString::fromLatin1(l.second));
        if (!title.isEmpty()) l.first->setText(title);
    }
}

// When auto code is on, the code edit is disabled and filled from GetAutoCode. If no code comes
// back, the edit is enabled again and the box unchecked so the user types one. setChecked does not
// emit clicked, so AutoCodeToggled is not run and the setting is not saved here.
void TfrmEditSp::PrepareAdd() {
    TfrmBaseBaseInfoInput::AddRecord();
    applyColumnCaptions();
    btnEditCode->hide();
    btnAutoCode->setEnabled(true);
    edtCode->setEnabled(true);
    edtCode->setFocus(Qt::OtherFocusReason);
    const bool autoCode = dm().session().AutoSpCode;
    btnAutoCode->setChecked(autoCode);
    if (!autoCode) return;
    edtCode->setEnabled(false);
    edtName->setFocus(Qt::OtherFocusReason);
    edtCode->setText(
        dm().GetAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S")));
    if (edtCode->text().isEmpty()) {
        edtCode->setEnabled(true);
        btnAutoCode->setChecked(false);
    }
}

// PrepareAdd can also be called alone to fill the form without the modal loop.
void TfrmEditSp::AddRecord() {
    PrepareAdd();
    exec();
}

void TfrmEditSp::PrepareEdit() {
    // With no current row the base receives an empty code and the inputs keep their contents.
    const QString code = goods_.currentRow() >= 0 ? text(goods_.value(QStringLiteral("SPCODE"))) : QString();
    TfrmBaseBaseInfoInput::EditRecord(code);
    applyColumnCaptions();
    btnAutoCode->setEnabled(false);
    btnEditCode->show();
    edtCode->setEnabled(false);
    if (goods_.currentRow() >= 0) {
        const SessionState& s = dm().session();
        auto value = [this](const char* column) { return goods_.value(QString::fromLatin1(column)); };
        // A null column gives an invalid variant and an empty text; otherwise the Decimal is
        // formatted with the session's price or count format.
        auto number = [&](const char* column, const QString& format) {
            const QVariant v = value(column);
            return v.isValid() ? v.value<Decimal>().format(format) : QString();
        };
        edtCode->setText(text(value("SPCODE")));
        edtName->setText(text(value("SPNAME")));
        // The category is shown as code and name looked up from the stored class id.
        cbbCls->setText(dm().GetZlClassCodeAndName(QStringLiteral("zlspclass"), value("CLASSID").toInt()));
        edtDW->setText(text(value("SPDW")));
        edtKG->setText(text(value("SPKG")));
        edtPinPai->setText(text(value("SPPINPAI")));
        edtColor->setText(text(value("SPCOLOR")));
        edtSn->setText(text(value("SPSN")));
        edtInPrice->setText(number("SPINPRICE", s.PriceSet));
        edtOutPrice->setText(number("SPOUTPRICE", s.PriceSet));
        edtLow->setText(number("SPLOW", s.CountSet));
        edtHi->setText(number("SPHI", s.CountSet));
        edtRemark->setText(text(value("SPNOTE")));
        // A true SPSTATE means in use; false or null shows the stopped state.
        cbbState->setCurrentText(QString::fromUtf8(value("SPSTATE").toBool() ? kGoodsStateInUse : kGoodsStateStopped));
        // The stored mnemonic wins over the one computed from the name.
        edtIMCode->setText(text(value("IMCODE")));
    }
    edtName->setFocus(Qt::OtherFocusReason);
}

// An exception while preparing is shown as an error and the dialog is not opened.
void TfrmEditSp::EditRecord(const QString&) {
    try {
        PrepareEdit();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return;
    }
    exec();
}

GoodsForm TfrmEditSp::form() const {
    GoodsForm f;
    f.code = edtCode->text();
    f.name = edtName->text();
    f.imCode = edtIMCode->text();
    f.category = cbbCls->text();
    f.state = cbbState->currentText();
    f.dw = edtDW->text();
    f.kg = edtKG->text();
    f.pinpai = edtPinPai->text();
    f.color = edtColor->text();
    f.sn = edtSn->text();
    f.inPrice = edtInPrice->text();
    f.outPrice = edtOutPrice->text();
    f.low = edtLow->text();
    f.hi = edtHi->text();
    f.remark = edtRemark->text();
    return f;
}

// Maps the input reported by CheckGoodsForm to its widget. The state box only opens its list when
// the dialog is visible. A disabled edit, such as an auto-coded code, gets no focus but still has
// its text selected when asked.
void TfrmEditSp::focusInput(GoodsInput input, bool selectText) {
    QLineEdit* edit = nullptr;
    switch (input) {
        case GoodsInput::Code: edit = edtCode; break;
        case GoodsInput::Name: edit = edtName; break;
        case GoodsInput::Category: edit = cbbCls; break;
        case GoodsInput::State:
            cbbState->setFocus(Qt::OtherFocusReason);
            if (isVisible()) cbbState->showPopup();
            return;
        case GoodsInput::InPrice: edit = edtInPrice; break;
        case GoodsInput::OutPrice: edit = edtOutPrice; break;
        case GoodsInput::Low: edit = edtLow; break;
        case GoodsInput::Hi: edit = edtHi; break;
        case GoodsInput::Kg: edit = edtKG; break;
    }
    // Reached when the switch matched no case.
    if (!edit) return;
    if (edit->isEnabled()) edit->setFocus(Qt::OtherFocusReason);
    if (selectText) edit->selectAll();
}

bool TfrmEditSp::CheckInput() {
    GoodsForm f = form();
    // The lambda looks up a column value in ZlSpInfo, so CheckGoodsForm can refuse duplicates; the
    // flag tells it whether this is an add.
    const auto failure = CheckGoodsForm(f, FOpt == TOpType::otAdd, dm().session(),
                                        [this](const QString& column, const QString& value) {
                                            return dm().HaveValue(QStringLiteral("ZlSpInfo"), column, value);
                                        });
    // Empty prices and limits now read 0 in their formats.
    edtInPrice->setText(f.inPrice);
    edtOutPrice->setText(f.outPrice);
    edtLow->setText(f.low);
    edtHi->setText(f.hi);
    if (failure) {
        ShowWarning(failure->text);
        focusInput(failure->input, failure->selectText);
        return false;
    }
    // Saving goods as stopped needs a yes to the question; no cancels the save.
    if (f.state.trimmed() == QString::fromUtf8(kGoodsStateStopped) && !AskYesNo(QString::fromUtf8(kGoodsStopQuestion)))
        return false;
    return true;
}

void TfrmEditSp::writeRow(int row, const GoodsRecord& r, bool created) {
    // Does nothing for a negative row or a closed data set. Columns missing from the set are
    // skipped, so a list with fewer columns still takes the row. LASTDATE and OPERMAN are written
    // on every save.
    if (row < 0 || !IsDataSetOpen(goods_)) return;
    const QString now = dm().now().toString(kAuditFormat);
    const std::pair<const char*, QVariant> values[] = {
        {"SPCODE", r.code},     {"SPSN", r.sn},         {"SPNAME", r.name},
        {"SPKG", r.kg},         {"SPPINPAI", r.pinpai}, {"SPCOLOR", r.color},
        {"SPDW", r.dw},         {"SPNOTE", r.note},     {"IMCODE", r.imCode},
        {"CLASSID", r.classId}, {"SPOUTPRICE", QVariant::fromValue(r.outPrice)},
        {"SPINPRICE", QVariant::fromValue(r.inPrice)},  {"SPHI", QVariant::fromValue(r.hi)},
        {"SPLOW", QVariant::fromValue(r.low)},          {"SPSTATE", r.inUse},
        {"LASTDATE", now},      {"OPERMAN", dm().session().CurUserName},
    };
    for (const auto& v : values)
        if (goods_.hasColumn(QString::fromLatin1(v.first))) goods_.setValue(row, QString::fromLatin1(v.first), v.second);
    // The entry time is written only for a row just created.
    if (created && goods_.hasColumn(QStringLiteral("INPUTDATE"))) goods_.setValue(row, QStringLiteral("INPUTDATE"), now);
}

// Insert returns the stored code, which may be a new auto code; an empty code means nothing was
// stored, so no row is appended.
bool TfrmEditSp::SaveNewRecord() {
    GoodsRecord record = RecordOf(form(), dm().session());
    try {
        record.code = GoodsStore(dm()).Insert(record, btnAutoCode->isChecked());
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("提示：") + ErrorText(e));
        return false;
    }
    if (record.code.isEmpty()) return false;
    // The caller's list gets a new row holding the saved record.
    if (IsDataSetOpen(goods_)) writeRow(goods_.appendRow(), record, true);
    return true;
}

bool TfrmEditSp::SaveChangedRecord() {
    const GoodsRecord record = RecordOf(form(), dm().session());
    try {
        GoodsStore(dm()).Update(record);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("提示：") + ErrorText(e));
        return false;
    }
    // writeRow ignores a current row of -1.
    writeRow(goods_.currentRow(), record, false);
    return true;
}

// Only works while editing; a cancelled or blank entry changes nothing. On success the code edit
// and the current row take the new code, and the dialog is accepted.
void TfrmEditSp::EditCodeClick() {
    if (FOpt != TOpType::otEdit) return;
    QString typed;
    if (!prompter().inputText(QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"), typed)) return;
    const QString newCode = typed.trimmed();
    if (newCode.isEmpty()) return;
    try {
        switch (GoodsStore(dm()).ChangeCode(edtCode->text(), newCode)) {
            case GoodsStore::CodeChangeResult::CodeTaken:
                ShowWarning(QStringLiteral("系统已存在该编码，请输入另一个。"));
                return;
            case GoodsStore::CodeChangeResult::Missing:
                ShowInfo(QStringLiteral("错误：该商品资料已不存在，可能已被其他用户删除或修改了编码。"));
                return;
            case GoodsStore::CodeChangeResult::Changed:
                break;
        }
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("错误：") + ErrorText(e));
        return;
    }
    edtCode->setText(newCode);
    if (goods_.currentRow() >= 0 && goods_.hasColumn(QStringLiteral("SPCODE")))
        goods_.setValue(QStringLiteral("SPCODE"), newCode);
    ShowInfo(QStringLiteral("编码修改成功，刷新商品资料窗口将会看到已修改的编码。"));
    accept();
}

// Runs only on user clicks and saves AutoSpCode to the system settings at once. Turning it on
// fetches a code; turning it off clears the code. If no code could be got, the edit is enabled
// again but the box stays checked, unlike in PrepareAdd.
void TfrmEditSp::AutoCodeToggled(bool on) {
    SessionState& s = dm().session();
    s.AutoSpCode = on;
    s.saveKey(s.sysSetPath(), QStringLiteral("AutoSpCode"));
    edtCode->setEnabled(!on);
    if (on)
        edtCode->setText(
        dm().GetAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S")));
    else
        edtCode->clear();
    if (on && edtCode->text().isEmpty()) edtCode->setEnabled(true);
}

// The category text is replaced by whatever GetClass returns.
void TfrmEditSp::PickCategory() {
    TfrmClassSelect picker(dm(), this);
    picker.ShowMe(QStringLiteral("ZlSpClass"));
    cbbCls->setText(picker.GetClass());
}

// Uses the hook when one is set, otherwise the type-list dialog. The word is trimmed, and an empty
// result keeps the current text, so cancelling a pick changes nothing.
void TfrmEditSp::PickTypeWord(QLineEdit* target, int typeCode) {
    const QString word =
        typeWordPicker() ? typeWordPicker()(typeCode, this) : chooseTypeWord(typeCode, dm(), this);
    if (!word.trimmed().isEmpty()) target->setText(word.trimmed());
}
