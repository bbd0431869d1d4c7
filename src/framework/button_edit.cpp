/*
 * The trailing picker action emits buttonClicked when triggered. keyPressEvent emits the same
 * signal for F4, for Alt+Down, and, when opensOnTyping_ is set, for a printable key typed into a
 * read-only box.
 */
#include "framework/button_edit.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

ButtonEdit::ButtonEdit(QWidget* parent) : QLineEdit(parent) {
    QAction* pick =
        addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("选择 (F4)"));
    connect(pick, &QAction::triggered, this, &ButtonEdit::buttonClicked);
}

void ButtonEdit::keyPressEvent(QKeyEvent* event) {
    const bool dropKey = event->key() == Qt::Key_F4 ||
                         (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    // Ctrl and Alt combinations are left out so their shortcuts still work. Shift is allowed,
    // since capitals are typed with it.
    const bool typed = opensOnTyping_ && isReadOnly() && !event->text().isEmpty() &&
                       event->text().at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (dropKey || typed) {
        event->accept();
        emit buttonClicked();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
