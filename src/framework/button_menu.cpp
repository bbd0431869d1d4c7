#include "framework/button_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

QToolButton* AddToolButton(QWidget* bar, const QString& name, const QString& text) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    if (auto* box = qobject_cast<QBoxLayout*>(bar->layout())) box->addWidget(button);
    return button;
}

bool ButtonUsable(const QAbstractButton* button) {
    return button && button->isEnabled() && !button->isHidden();
}

QAction* AddFollowingAction(QMenu* menu, const QString& name, const QString& text, QAbstractButton* button) {
    QAction* action = AddNamedAction(menu, name, text);
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (ButtonUsable(button)) button->click();
    });
    QObject::connect(menu, &QMenu::aboutToShow, action,
                     [action, button] { action->setEnabled(ButtonUsable(button)); });
    return action;
}

QAction* AddNamedAction(QMenu* menu, const QString& name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}
