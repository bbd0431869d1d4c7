#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Gives Enter in one control a meaning of its own (log in, submit, jump to another field): the key
// runs the action and goes no further, so the window's Enter-moves-focus does not follow it.
class EnterKeyAction : public QObject {
    Q_OBJECT
public:
    // Installs itself on the control, which owns it.
    static void bind(QWidget* control, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnterKeyAction(QWidget* control, std::function<void()> action);
    std::function<void()> action_;
};
