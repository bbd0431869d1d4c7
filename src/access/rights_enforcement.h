#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenuBar;
class QObject;
class QWidget;
class Tdm;

// Applying the logged-in operator's rights to the main menu (MenuPop) and to the controls of a
// page (ModuleIfTrue), by object name: every menu QAction, page control and pop-up QAction carries
// the name the rights rows use (mmSpInfo, btnAdd, ...) as its objectName. The built-in operator
// (code "admin" without regard to case) keeps every designed state. Errors are swallowed: the menu
// or page keeps the state it had reached.
//
// A pop-up command that runs what a toolbar button runs follows the button's right: give the
// QAction the button's objectName, or set the property kRightControlProperty on it to the
// button's name. A withheld control or action is disabled and gets the property
// kRightWithheldProperty = true, so that a page which enables its buttons again by state can
// leave the withheld ones alone (IsRightWithheld).

// Property on a QAction: the name of the control whose right the action follows.
inline constexpr char kRightControlProperty[] = "xmRightControl";
// Property set on every control and action a right withholds.
inline constexpr char kRightWithheldProperty[] = "xmRightWithheld";

// The main menu: each action of the list that has a menu stands for a top-level entry and its
// items are matched; an action without a menu is matched itself. Rights are read once per login
// (the data module's in-memory rights table), here again for the operator now logged in.
void MenuPop(Tdm& dm, const QList<QAction*>& menuActions);
// The two levels of a menu bar: its top-level entries and their items.
void MenuPop(Tdm& dm, QMenuBar* menuBar);

// The controls (and pop-up actions) of one page, by the page's module name ("mmSpInfo", "mmSXCH",
// ...). A module name without a rights row gives key 0: the top-level rows then stand for the
// page's controls.
void ModuleIfTrue(Tdm& dm, const QString& moduleName, QWidget* page);
void ModuleIfTrue(Tdm& dm, QWidget* page, const QString& moduleName);

// True when a right withholds the control or action.
bool IsRightWithheld(const QObject* object);
