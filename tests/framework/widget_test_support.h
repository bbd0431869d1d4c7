#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// The one QApplication of the widget tests; created on first use and kept until the process ends.
inline QApplication* widgetTestApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
    static int argc = 1;
    static char name[] = "test_framework";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

inline void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

// Types text key by key into the widget as a keyboard with an input method does, Chinese included
// (QTest::keyClicks takes Latin-1 characters only).
inline void typeKeys(QWidget* target, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Runs act on the modal dialog of type T once its event loop runs. Gives up after a number of
// event-loop turns: the test fails and whatever modal window is up is closed, so nothing hangs.
template <typename T>
void whenModal(std::function<void(T*)> act, int turns = 500) {
    QTimer::singleShot(0, [act, turns] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            act(dialog);
            return;
        }
        if (turns > 0) {
            whenModal<T>(act, turns - 1);
            return;
        }
        ADD_FAILURE() << "the expected modal dialog did not appear";
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
    });
}
