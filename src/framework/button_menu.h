#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;
class QToolButton;

// A toolbar button carrying its name as objectName (rights are applied by that name), added to
// the end of the bar's box layout.
QToolButton* AddToolButton(QWidget* bar, const QString& name, const QString& text);

// True while a button may be used: enabled and not hidden.
bool ButtonUsable(const QAbstractButton* button);

// A pop-up menu item that presses the button, and does so only while the button may be used,
// so a right that disables a button also withdraws its menu item. The item shows disabled
// while the button is not usable.
QAction* AddFollowingAction(QMenu* menu, const QString& name, const QString& text, QAbstractButton* button);

// A plain named menu item.
QAction* AddNamedAction(QMenu* menu, const QString& name, const QString& text);
