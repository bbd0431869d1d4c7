/*
 * Helpers that build toolbar buttons and menu items named by objectName, and that bind keys and
 * menu items to buttons. Every path that presses a button on its behalf goes through ButtonUsable
 * and then click(): the key action from SetCommandKey and the item from AddFollowingAction both do
 * this. The button's own clicked connections therefore do the work, and a disabled or hidden
 * button blocks its key and its menu item alike.
 */
#include "framework/button_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

QToolButton* AddToolButton(QWidget* bar, const QString& name, const QString& text) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    // Text-only is the default. SetCommandIcon switches to text beside icon only when the theme
    // supplies the icon, so a button without an icon stays text alone.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    SetCommandIcon(button);
    // Only a box layout on the bar receives the button. With any other layout, or none, the button
    // is just a child of bar and the caller must place it.
    if (auto* box = qobject_cast<QBoxLayout*>(bar->layout())) box->addWidget(button);
    return button;
}

QIcon CommandIcon(const QString& buttonName) {
    // Standard names of the freedesktop icon naming specification (and of Breeze where it has
    // no standard one), by the button names the pages share.
    static const QHash<QString, QString> names{
        {QStringLiteral("btnAdd"), QStringLiteral("document-new")},
        {QStringLiteral("btnMod"), QStringLiteral("document-edit")},
        {QStringLiteral("btnEdit"), QStringLiteral("document-edit")},
        {QStringLiteral("btnDel"), QStringLiteral("edit-delete")},
        {QStringLiteral("btnView"), QStringLiteral("document-preview")},
        {QStringLiteral("btnRefresh"), QStringLiteral("view-refresh")},
        {QStringLiteral("btnExcel"), QStringLiteral("document-export")},
        {QStringLiteral("btnPrint"), QStringLiteral("document-print")},
        {QStringLiteral("btnSave"), QStringLiteral("document-save")},
        {QStringLiteral("btnSH"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("btnUnSH"), QStringLiteral("edit-undo")},
        {QStringLiteral("btnMore"), QStringLiteral("application-menu")},
        {QStringLiteral("btnSet"), QStringLiteral("application-menu")},
        {QStringLiteral("btnClass"), QStringLiteral("folder")},
        {QStringLiteral("btnSelect"), QStringLiteral("dialog-ok")},
        {QStringLiteral("btnClose"), QStringLiteral("window-close")},
    };
    // A name missing from the table gives a default-constructed string and a null icon without
    // asking the theme. A listed name that the theme lacks also comes back null from fromTheme.
    const QString icon = names.value(buttonName);
    return icon.isEmpty() ? QIcon() : QIcon::fromTheme(icon);
}

void SetCommandIcon(QAbstractButton* button) {
    const QIcon icon = CommandIcon(button->objectName());
    if (icon.isNull()) return;
    button->setIcon(icon);
    if (auto* tool = qobject_cast<QToolButton*>(button))
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void MakeImportCommand(QAbstractButton* button) {
    button->setText(QStringLiteral("导入"));
    button->setIcon(QIcon::fromTheme(QStringLiteral("document-import")));
}

void SetCommandKey(QAbstractButton* button, const QKeySequence& key) {
    // An action on the button rather than the button's own shortcut: that one clicks only after
    // a short animation, and a key pressed meanwhile would run ahead of the command.
    // On the button's parent: a tool button would show actions of its own as a drop-down menu.
    QWidget* owner = button->parentWidget() ? button->parentWidget() : button;
    // The action is owned by owner, so it lives as long as the bar or the button it was put on.
    auto* action = new QAction(owner);
    action->setShortcut(key);
    // WindowShortcut fires the key wherever the focus is within the owner's top-level window.
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    // Using button as the context object ends the connection when the button is destroyed, so the
    // action left on the parent never calls into a deleted button.
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (ButtonUsable(button)) button->click();
    });
    // For example, text "  保存 " with Ctrl+S gives the tooltip "保存 (Ctrl+S)", with the key written
    // in the platform's native text.
    button->setToolTip(button->text().trimmed() + QStringLiteral(" (") +
                       key.toString(QKeySequence::NativeText) + QStringLiteral(")"));
}

bool ButtonUsable(const QAbstractButton* button) {
    // isHidden reads the button's own hidden flag, not whether it is on screen, so a button in a
    // page not yet shown still counts as usable.
    return button && button->isEnabled() && !button->isHidden();
}

QAction* AddFollowingAction(QMenu* menu, const QString& name, const QString& text, QAbstractButton* button) {
    QAction* action = AddNamedAction(menu, name, text);
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (ButtonUsable(button)) button->click();
    });
    // The item's enabled state is set each time the menu is about to show, not when the button
    // changes. The trigger handler above checks ButtonUsable again on its own.
    QObject::connect(menu, &QMenu::aboutToShow, action,
                     [action, button] { action->setEnabled(ButtonUsable(button)); });
    return action;
}

QAction* AddNamedAction(QMenu* menu, const QString& name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}
