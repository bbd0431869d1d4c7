#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's title and "v" + the four-part version.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* lbTitle = nullptr;
    QLabel* lbVersion = nullptr;
    QPushButton* btnOK = nullptr;
};
