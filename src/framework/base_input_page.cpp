/*
 * Builds the single-record input dialog and two helpers that walk all of its child widgets. The
 * constructor puts the code row into inputGrid_, a stretch below it to keep the rows at the top,
 * and the three buttons at the bottom right. ClearInputs and LockInputs find controls by type with
 * findChildren. That way they also reach the edits that pages add later, wherever those sit in the
 * widget tree.
 */
#include "framework/base_input_page.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "framework/button_edit.h"

TfrmBaseInput::TfrmBaseInput(QWidget* parent) : TfrmBase(parent) {
    auto* page = new QVBoxLayout(this);
    inputGrid_ = new QGridLayout;
    lbCode = new QLabel(QStringLiteral("编码"), this);
    lbCode->setObjectName(QStringLiteral("lbCode"));
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    inputGrid_->addWidget(lbCode, 0, 0);
    inputGrid_->addWidget(edtCode, 0, 1);
    page->addLayout(inputGrid_);
    page->addStretch(1);

    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnAdd = new QPushButton(QStringLiteral("新增(&A)"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnSave, btnAdd, btnClose}) {
        // With autoDefault off, no button becomes the dialog's default, so Enter is not turned
        // into a click on "保存" and reaches TfrmBase's focus move instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The stretch is inserted at index 0 after the buttons are added, which pushes them to the
    // right edge.
    buttons->insertStretch(0, 1);
    page->addLayout(buttons);
    // Only "关闭" is wired here, and reject ends an exec() with the rejected result; saving and
    // adding are left to the pages.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBaseInput::ClearInputs() {
    const auto edits = findChildren<QLineEdit*>();
    for (QLineEdit* e : edits) {
        // The edits inside boxes and pickers belong to those; edits with a button keep their value.
        if (qobject_cast<ButtonEdit*>(e)) continue;
        // The inner line edit of a combo box or spin box (date pickers included) has that box as
        // its parent and is skipped here; the date pickers are reset below.
        if (qobject_cast<QComboBox*>(e->parent()) || qobject_cast<QAbstractSpinBox*>(e->parent())) continue;
        e->clear();
    }
    for (QTextEdit* t : findChildren<QTextEdit*>()) t->clear();
    for (QPlainTextEdit* t : findChildren<QPlainTextEdit*>()) t->clear();
    // QDateEdit and QTimeEdit derive from QDateTimeEdit, so they are also reset to the current
    // date and time.
    for (QDateTimeEdit* d : findChildren<QDateTimeEdit*>()) d->setDateTime(QDateTime::currentDateTime());
}

void TfrmBaseInput::LockInputs() {
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Controls only: disabling a container would take the close button with it.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QLabel*>(w) || qobject_cast<QAbstractItemView*>(w);
        if (!control) continue;
        const QString name = w->objectName().toUpper();
        // The upper-cased object name is compared, so "btnClose" and "BtnClose" both match. Every
        // other control, labels included, is disabled, and btnClose or btnPrint is enabled even if
        // it was disabled before.
        w->setEnabled(name == QLatin1String("BTNCLOSE") || name == QLatin1String("BTNPRINT"));
    }
}
