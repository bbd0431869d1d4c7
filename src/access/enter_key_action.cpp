/*
 * Runs a stored action when Return or Enter is pressed without Ctrl, Alt or Shift in one control,
 * and swallows that key.
 */
#include "access/enter_key_action.h"

#include <QKeyEvent>
#include <QWidget>

EnterKeyAction::EnterKeyAction(QWidget* control, std::function<void()> action)
    : QObject(control), action_(std::move(action)) {}

void EnterKeyAction::bind(QWidget* control, std::function<void()> action) {
    // The filter's QObject parent is the control, so it is deleted with it.
    control->installEventFilter(new EnterKeyAction(control, std::move(action)));
}

bool EnterKeyAction::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Modified Enter passes on unchanged.
        const bool modified = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !modified) {
            action_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
