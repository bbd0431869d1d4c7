#pragma once

#include <QMainWindow>

class QLabel;

// The window the program opens once the account set is connected, until operator login and the
// real main window take its place: the program's title, the open account set and what comes next.
class StartupPlaceholderWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StartupPlaceholderWindow(const QString& accountSetName, QWidget* parent = nullptr);

    QLabel* lbAccountSet = nullptr;
    QLabel* lbNote = nullptr;
};
