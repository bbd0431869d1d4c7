/*
 * Applies the OperatorRights of the logged-in operator to Qt objects by matching object names.
 * MenuPop reloads the rights and walks two menu levels, setting each matched action's enabled
 * state and withheld flag from menuItemEnabled. ModuleIfTrue uses the rights already loaded, takes
 * the control names a module withholds, and disables every page widget or action whose name, or
 * followed control name, is among them. Both return at once for the built-in operator and stop
 * quietly on any exception.
 */
#include "access/rights_enforcement.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "access/rules/operator_rights.h"
#include "access/rules/operator_rules.h"
#include "core/session_state.h"
#include "data/data_module.h"

namespace {

void applyMenuItem(const OperatorRights& rights, QAction* item) {
    if (!item || item->isSeparator()) return;
    // An empty optional means the rights say nothing about this name, so the item keeps both its
    // state and its flag.
    if (const std::optional<bool> enabled = rights.menuItemEnabled(item->objectName())) {
        item->setEnabled(*enabled);
        // The flag is cleared as well as set, so an item granted after a new login loses a flag
        // left by an earlier operator.
        item->setProperty(kRightWithheldProperty, !*enabled);
    }
}

void withhold(QObject* object) {
    object->setProperty(kRightWithheldProperty, true);
    // Widgets and actions are the two kinds disabled here; any other object only gets the flag.
    if (auto* widget = qobject_cast<QWidget*>(object)) widget->setEnabled(false);
    else if (auto* action = qobject_cast<QAction*>(object)) action->setEnabled(false);
}

bool isBuiltInSession(const Tdm& dm) { return operator_rules::isBuiltInCode(dm.session().CurUserCode); }

}  // namespace

void MenuPop(Tdm& dm, const QList<QAction*>& menuActions) {
    if (isBuiltInSession(dm)) return;
    try {
        // reload rather than ensureLoaded, so the menu never uses rights read for an earlier
        // operator.
        const OperatorRights rights(OperatorRights::reload(dm));
        for (QAction* entry : menuActions) {
            if (!entry) continue;
            if (QMenu* menu = entry->menu()) {
                for (QAction* item : menu->actions()) applyMenuItem(rights, item);
            } else {
                applyMenuItem(rights, entry);
            }
        }
    } catch (...) {
        // The menu keeps the state it reached.
    }
}

void MenuPop(Tdm& dm, QMenuBar* menuBar) {
    if (menuBar) MenuPop(dm, menuBar->actions());
}

void ModuleIfTrue(Tdm& dm, const QString& moduleName, QWidget* page) {
    if (!page || isBuiltInSession(dm)) return;
    try {
        const OperatorRights rights(OperatorRights::ensureLoaded(dm));
        const QSet<QString> withheld = rights.withheldControls(moduleName);
        if (withheld.isEmpty()) return;
        for (QWidget* control : page->findChildren<QWidget*>())
            if (withheld.contains(control->objectName().toLower())) withhold(control);
        for (QAction* action : page->findChildren<QAction*>()) {
            const QString follows = action->property(kRightControlProperty).toString();
            if (withheld.contains(action->objectName().toLower()) ||
                (!follows.isEmpty() && withheld.contains(follows.toLower())))
                withhold(action);
        }
    } catch (...) {
        // The page keeps the state it reached.
    }
}

// The same call with the page and the module name in the other order.
void ModuleIfTrue(Tdm& dm, QWidget* page, const QString& moduleName) { ModuleIfTrue(dm, moduleName, page); }

bool IsRightWithheld(const QObject* object) {
    return object && object->property(kRightWithheldProperty).toBool();
}
