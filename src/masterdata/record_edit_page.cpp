/*
 * A generic add/edit dialog driven by a RecordEditLayout. The constructor builds a caption label
 * and an input for each layout entry in the base page's grid and stores them by column in labels_
 * and inputs_; fill and values move data between those widgets and a RecordValues, and editor_
 * loads, checks, saves and re-keys the record. Call PrepareAdd or PrepareEdit (or AddRecord or
 * EditRecord, which then run exec) before the page is shown. PrepareEdit records originalKey_,
 * which SaveChangedRecord and ChangeKeyClick depend on.
 */
#include "masterdata/record_edit_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/pinyin_code.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/button_edit.h"
#include "framework/class_select_dialog.h"
#include "masterdata/employee_picker_dialog.h"

// record_ dereferences layout_.record, so every layout must name a record description.
TfrmRecordEdit::TfrmRecordEdit(Tdm& dm, RecordEditLayout layout, QWidget* parent)
    : TfrmBaseBaseInfoInput(dm, parent),
      layout_(std::move(layout)),
      record_(*layout_.record),
      editor_(dm, record_) {
    setObjectName(layout_.objectName);
    setWindowTitle(layout_.caption);
    if (!layout_.codeCaption.isEmpty()) lbCode->setText(layout_.codeCaption);
    // The code label is stored under the key column, so ApplyColumnCaptions can rename it like any
    // other label.
    labels_.insert(record_.keyColumn, lbCode);

    // The auto-code box appears only when the record has a code kind and the layout gives a
    // caption. The other methods check btnAutoCode before using it.
    if (record_.codeKind && !layout_.autoCodeCaption.isEmpty()) {
        btnAutoCode = new QCheckBox(layout_.autoCodeCaption, this);
        btnAutoCode->setObjectName(QStringLiteral("btnAutoCode"));
        inputGrid()->addWidget(btnAutoCode, 0, layout_.autoCodeCol, 1, layout_.autoCodeSpan);
        connect(btnAutoCode, &QCheckBox::clicked, this, &TfrmRecordEdit::AutoCodeToggled);
    }
    if (!layout_.keyChangeCaption.isEmpty()) {
        btnEditCode = new QPushButton(layout_.keyChangeCaption, this);
        btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
        // The key-change button stays hidden while adding; PrepareEdit shows it and PrepareAdd
        // hides it again.
        btnEditCode->hide();
        inputGrid()->addWidget(btnEditCode, 0, layout_.keyChangeCol);
        connect(btnEditCode, &QPushButton::clicked, this, &TfrmRecordEdit::ChangeKeyClick);
    }
    for (const RecordInput& in : layout_.inputs) addInput(in);
    if (record_.defaultSetting.option && !layout_.defaultCaption.isEmpty()) {
        btnDefault = new QCheckBox(layout_.defaultCaption, this);
        btnDefault->setObjectName(QStringLiteral("btnDefault"));
        inputGrid()->addWidget(btnDefault, layout_.defaultRow, 1, 1, layout_.defaultSpan);
    }
    // A codeMaxLength of 0 or less leaves the code box unlimited.
    if (layout_.codeMaxLength > 0) edtCode->setMaxLength(layout_.codeMaxLength);

    // Every change of the name puts its mnemonic into the mnemonic box.
    auto* name = input<QLineEdit>(record_.nameColumn);
    // A connection is made only when both the name box and the Mnemonic input are line edits that
    // exist; otherwise the mnemonic is not kept in step with the name.
    for (const RecordInput& in : layout_.inputs) {
        auto* mnemonic = input<QLineEdit>(in.column);
        if (in.kind == RecordInput::Kind::Mnemonic && name && mnemonic)
            connect(name, &QLineEdit::textChanged, this,
                    [mnemonic](const QString& t) { mnemonic->setText(PinyinCode(t)); });
    }
}

// The caption label goes at (row, col) and the widget at (row, col + 1), spanning in.span columns;
// the widget is also stored in inputs_ under its column, where later lookups find it.
void TfrmRecordEdit::addInput(const RecordInput& in) {
    auto* label = new QLabel(in.caption, this);
    inputGrid()->addWidget(label, in.row, in.col);
    if (in.titled) labels_.insert(in.column, label);

    QWidget* widget = nullptr;
    switch (in.kind) {
        case RecordInput::Kind::Line:
        case RecordInput::Kind::Mnemonic: {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(in.readOnly);
            if (in.maxLength > 0) edit->setMaxLength(in.maxLength);
            widget = edit;
            break;
        }
        case RecordInput::Kind::Choice: {
            auto* box = new QComboBox(this);  // not editable: only the list chooses
            box->addItems(in.items);
            widget = box;
            break;
        }
        case RecordInput::Kind::Category: {
            auto* edit = new ButtonEdit(this);
            edit->setReadOnly(true);
            // The category box is read-only. Only the class picker fills it, and closing the
            // picker without a class leaves the old text in place.
            connect(edit, &ButtonEdit::buttonClicked, this, [this, edit] {
                TfrmClassSelect picker(dm(), this);
                picker.ShowMe(record_.classTable);
                if (!picker.GetClass().isEmpty()) edit->setText(picker.GetClass());
            });
            widget = edit;
            break;
        }
        case RecordInput::Kind::Employee: {
            auto* edit = new ButtonEdit(this);
            if (in.maxLength > 0) edit->setMaxLength(in.maxLength);
            // After every use the employee picker's shared query is emptied, whether or not a name
            // was chosen; the box stays editable for typed names.
            connect(edit, &ButtonEdit::buttonClicked, this, [this, edit] {
                TfrmSelectEmp picker(dm(), this);
                if (picker.exec() == QDialog::Accepted && picker.isSelected())
                    edit->setText(picker.selectedName());
                dm().sharedQuery(QStringLiteral("fdSelectEmp")).clearRows();
            });
            widget = edit;
            break;
        }
        case RecordInput::Kind::Date: {
            auto* date = new QDateEdit(this);
            date->setCalendarPopup(true);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            // New dates default to today, and fill keeps that default when the loaded value is not
            // a valid date.
            date->setDate(QDate::currentDate());
            widget = date;
            break;
        }
        case RecordInput::Kind::Memo: {
            auto* memo = new QPlainTextEdit(this);
            memo->setMaximumHeight(80);
            widget = memo;
            break;
        }
    }
    widget->setObjectName(in.objectName);
    inputGrid()->addWidget(widget, in.row, in.col + 1, 1, in.span);
    inputs_.insert(in.column, widget);
}

void TfrmRecordEdit::ApplyColumnCaptions(const QMap<QString, QString>& titles) {
    // Only labels in labels_ whose trimmed title is non-empty are renamed; all other labels keep
    // the layout's caption.
    for (auto it = labels_.constBegin(); it != labels_.constEnd(); ++it) {
        const QString title = titles.value(it.key()).trimmed();
        if (!title.isEmpty()) it.value()->setText(title);
    }
}

void TfrmRecordEdit::PrepareAdd() {
    TfrmBaseBaseInfoInput::AddRecord();
    for (QWidget* w : std::as_const(inputs_))
        if (auto* box = qobject_cast<QComboBox*>(w)) box->setCurrentIndex(0);
    if (btnDefault) btnDefault->setChecked(false);
    if (btnEditCode) btnEditCode->hide();
    edtCode->setEnabled(true);
    // Without an auto-code box, the operator types the code.
    if (!btnAutoCode) {
        edtCode->setFocus();
        return;
    }
    btnAutoCode->setEnabled(true);
    // autoCodeOption points to a member of SessionState, so the box starts with the session's last
    // saved choice.
    btnAutoCode->setChecked(dm().session().*record_.autoCodeOption);
    if (btnAutoCode->isChecked()) takeAutoCode();
}

// An empty automatic code turns the box off and lets the operator type the code; otherwise the
// code is locked and focus moves to the layout's focus column.
void TfrmRecordEdit::takeAutoCode() {
    const CodeTarget target = CodeTarget::of(*record_.codeKind);
    const QString code = dm().GetAutoCode(target.table, target.column, target.header);
    if (code.isEmpty()) {
        edtCode->setEnabled(true);
        edtCode->clear();
        btnAutoCode->setChecked(false);
        return;
    }
    edtCode->setText(code);
    edtCode->setEnabled(false);
    focusColumn(layout_.focusColumn);
}

void TfrmRecordEdit::AddRecord() {
    PrepareAdd();
    exec();
}

// Returns false without filling when editor_.Load finds no record. originalKey_ is the key of the
// loaded row, and later saves and key changes use it to find the row.
bool TfrmRecordEdit::PrepareEdit(const QString& key) {
    TfrmBaseBaseInfoInput::EditRecord(key);
    if (btnAutoCode) {
        btnAutoCode->setChecked(false);
        btnAutoCode->setEnabled(false);
    }
    if (btnEditCode) btnEditCode->show();
    // Whether the code can be typed over while editing depends on the record description;
    // otherwise only ChangeKeyClick changes it.
    edtCode->setEnabled(record_.keyEditedInPlace);
    const auto r = editor_.Load(key);
    if (!r) return false;
    fill(*r);
    originalKey_ = r->text(record_.keyColumn);
    focusColumn(layout_.focusColumn);
    return true;
}

void TfrmRecordEdit::EditRecord(const QString& key) {
    if (!PrepareEdit(key)) return;
    exec();
}

void TfrmRecordEdit::fill(const RecordValues& r) {
    edtCode->setText(r.text(record_.keyColumn));
    // In the layout's order: the mnemonic after the name, which recomputes it.
    for (const RecordInput& in : layout_.inputs) {
        QWidget* w = inputs_.value(in.column);
        const QVariant value = r.fields.value(in.column);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(value.toString());
        else if (auto* box = qobject_cast<QComboBox*>(w))
            box->setCurrentText(value.toString());
        else if (auto* date = qobject_cast<QDateEdit*>(w)) {
            if (value.toDate().isValid()) date->setDate(value.toDate());
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            memo->setPlainText(value.toString());
    }
    if (btnDefault) btnDefault->setChecked(r.makeDefault);
}

// The key is taken from the code box, and every other field is read according to its widget type.
RecordValues TfrmRecordEdit::values() const {
    RecordValues r;
    r.fields.insert(record_.keyColumn, edtCode->text());
    for (auto it = inputs_.constBegin(); it != inputs_.constEnd(); ++it) {
        if (auto* edit = qobject_cast<QLineEdit*>(it.value()))
            r.fields.insert(it.key(), edit->text());
        else if (auto* box = qobject_cast<QComboBox*>(it.value()))
            r.fields.insert(it.key(), box->currentText());
        else if (auto* date = qobject_cast<QDateEdit*>(it.value()))
            r.fields.insert(it.key(), date->date());
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(it.value()))
            r.fields.insert(it.key(), memo->toPlainText());
    }
    // Without a default box, makeDefault is always false.
    r.makeDefault = btnDefault && btnDefault->isChecked();
    return r;
}

void TfrmRecordEdit::focusColumn(const QString& column) {
    if (QWidget* w = inputs_.value(column)) w->setFocus();
}

// editor_.CheckInput returns the column that failed. For the key, the whole code is selected so
// that typing replaces it.
bool TfrmRecordEdit::CheckInput() {
    const auto failed = editor_.CheckInput(values(), FOpt);
    if (!failed) return true;
    if (*failed == record_.keyColumn) {
        edtCode->setFocus();
        edtCode->selectAll();
    } else {
        focusColumn(*failed);
    }
    return false;
}

bool TfrmRecordEdit::SaveNewRecord() {
    RecordValues r = values();
    // The code box is refilled from r after the save, so it shows the key that r holds once
    // SaveNew returns.
    if (!editor_.SaveNew(r, btnAutoCode && btnAutoCode->isChecked())) return false;
    edtCode->setText(r.text(record_.keyColumn));
    if (btnDefault) btnDefault->setChecked(false);
    return true;
}

bool TfrmRecordEdit::SaveChangedRecord() {
    if (!editor_.SaveChanged(originalKey_, values())) return false;
    if (btnDefault) btnDefault->setChecked(false);
    return true;
}

// The choice is written to the session and saved under the record's ini key at once, so the next
// add starts in the same state.
void TfrmRecordEdit::AutoCodeToggled(bool on) {
    SessionState& s = dm().session();
    s.*record_.autoCodeOption = on;
    s.saveKey(s.sysSetPath(), record_.autoCodeIniKey);
    if (on) {
        takeAutoCode();
    } else {
        edtCode->clear();
        edtCode->setEnabled(true);
        edtCode->setFocus();
    }
}

void TfrmRecordEdit::ChangeKeyClick() {
    QString answer;
    // A cancelled prompt changes nothing.
    if (!prompter().inputText(layout_.keyChangeTitle, layout_.keyChangePrompt, answer)) return;
    // Only the Changed result updates the page. The trimmed answer becomes both the shown code and
    // originalKey_, and the page then closes as accepted.
    if (editor_.ChangeKey(edtCode->text(), answer, btnDefault && btnDefault->isChecked()) !=
        KeyChange::Changed)
        return;
    edtCode->setText(answer.trimmed());
    originalKey_ = answer.trimmed();
    accept();
}
