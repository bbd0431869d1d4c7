#include "app/idle_input_filter.h"

#include <QCoreApplication>
#include <QEvent>

IdleInputFilter::IdleInputFilter(std::function<void()> onInput, QObject* parent)
    : QObject(parent), onInput_(std::move(onInput)) {}

void IdleInputFilter::install() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool IdleInputFilter::eventFilter(QObject* watched, QEvent* event) {
    // The window gets a mouse move even where no widget tracks the mouse; the event is only
    // noted, never taken away from its receiver.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::MouseMove) && onInput_) onInput_();
    return QObject::eventFilter(watched, event);
}
