#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QIcon;
class QKeySequence;
class QMenu;
class QWidget;
class QToolButton;

// A toolbar button carrying its name as objectName (rights are applied by that name), added to
// the end of the bar's box layout. It shows the command's icon beside its text (CommandIcon).
QToolButton* AddToolButton(QWidget* bar, const QString& name, const QString& text);

// The icon of a toolbar command by the button's name ("btnAdd", "btnSave"...), looked up by its
// freedesktop name in the icon theme; a null icon when the theme lacks it (the text stays alone).
QIcon CommandIcon(const QString& buttonName);
// Puts the command's icon on a push or tool button, its text kept beside it.
void SetCommandIcon(QAbstractButton* button);
// The master-data lists use their print button (btnPrint, whose rights it keeps) as "导入": its
// caption and the import icon.
void MakeImportCommand(QAbstractButton* button);

// A key that presses the button while its window is active and the button may be used; the
// tooltip names the key ("保存 (Ctrl+S)").
void SetCommandKey(QAbstractButton* button, const QKeySequence& key);

// True while a button may be used: enabled and not hidden.
bool ButtonUsable(const QAbstractButton* button);

// A pop-up menu item that presses the button, and does so only while the button may be used,
// so a right that disables a button also withdraws its menu item. The item shows disabled
// while the button is not usable.
QAction* AddFollowingAction(QMenu* menu, const QString& name, const QString& text, QAbstractButton* button);

// A plain named menu item.
QAction* AddNamedAction(QMenu* menu, const QString& name, const QString& text);
