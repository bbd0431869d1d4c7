/*
 * Collects a name and note for a new account set and passes them to the registry's
 * createAccountSet. An event filter on the note turns plain Enter into moving to the next control.
 * The create result decides what follows: a missing name refocuses the name field, a rejected or
 * existing name refocuses it and selects it for retyping, success accepts and failure rejects.
 */
#include "app/add_db_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/account_set_registry.h"

TfrmAddDB::TfrmAddDB(AccountSetRegistry& registry, QWidget* parent) : TfrmBase(parent), registry_(registry) {
    setObjectName(QStringLiteral("frmAddDB"));
    setWindowTitle(QStringLiteral("新建账套"));
    resize(400, 240);

    auto* grid = new QGridLayout(this);
    auto* nameLabel = new QLabel(QStringLiteral("账套名称："), this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    nameLabel->setBuddy(edtName);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(edtName, 0, 1);

    auto* noteLabel = new QLabel(QStringLiteral("账套说明："), this);
    mmNote = new QPlainTextEdit(this);
    mmNote->setObjectName(QStringLiteral("mmNote"));
    // Tab moves focus instead of inserting a tab character into the note.
    mmNote->setTabChangesFocus(true);
    mmNote->installEventFilter(this);
    noteLabel->setBuddy(mmNote);
    grid->addWidget(noteLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(mmNote, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnYes = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnClose = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnYes);
    buttons->addWidget(btnClose);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(btnYes, &QPushButton::clicked, this, &TfrmAddDB::btnYesClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    edtName->setFocus();
}

bool TfrmAddDB::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mmNote && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter with Ctrl, Alt or Shift reaches the editor unchanged; for example, Shift+Enter
        // starts a new line.
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            focusNextControl();
            // Returning true consumes the key, so no newline reaches the note.
            return true;
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmAddDB::btnYesClick() {
    switch (registry_.createAccountSet(edtName->text(), mmNote->toPlainText())) {
    case AccountSetRegistry::CreateResult::NameMissing: edtName->setFocus(); break;
    case AccountSetRegistry::CreateResult::NameRejected:
    case AccountSetRegistry::CreateResult::Exists:
        edtName->setFocus();
        edtName->selectAll();
        break;
    case AccountSetRegistry::CreateResult::Created: accept(); break;
    // Failure closes the dialog as rejected, the same result as cancel.
    case AccountSetRegistry::CreateResult::Failed: reject(); break;
    }
}
