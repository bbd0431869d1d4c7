#pragma once

#include <QList>
#include <QString>

// The main menu as data: the object names are what the module catalogue and the operator rights
// refer to, so the menu bar is built from this table and nowhere else.
namespace main_menu {

enum class EntryKind {
    Page,     // opens a single-instance tab page with pageCaption as its tab text
    Modal,    // opens a modal dialog
    Command,  // runs a command of the main window (backup, close all, restart, exit, about)
    Submenu,  // holds the entries in children
};

struct Entry {
    QString name;     // objectName of the QAction (mmSpInfo, N9, ...)
    QString caption;  // menu text
    EntryKind kind = EntryKind::Command;
    QString pageCaption;        // Page: caption of the page and text of its tab
    int typeCode = 0;           // Modal type lists: ZLTYPE.TYPE
    bool separatorBefore = false;
    QList<Entry> children;      // Submenu only
};

struct TopMenu {
    QString name;
    QString caption;
    QList<Entry> entries;
};

const QList<TopMenu>& table();

// The entry of that object name anywhere in the table (submenu items included); nullptr if none.
const Entry* find(const QString& name);

}  // namespace main_menu
