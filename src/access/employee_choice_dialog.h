#pragma once

#include <QString>

#include "framework/base_window.h"

class QTableWidget;
class QPushButton;
class Tdm;

// A plain list of the employees in service ("员工选择") for the operator input page: code and name,
// chosen by double click, Enter or "选择". The input page uses it unless the program installs the
// employee picker of the master data (OperatorEditPage::setEmployeeChooser).
class EmployeeChoiceDialog : public TfrmBase {
    Q_OBJECT
public:
    explicit EmployeeChoiceDialog(Tdm& dm, QWidget* parent = nullptr);

    // Loads the list; false after showing the error when it cannot be read.
    bool load();
    // The chosen employee (after exec() answered Accepted).
    QString code() const { return code_; }
    QString name() const { return name_; }
    void choose();

    QTableWidget* grid = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnClose = nullptr;

private:
    Tdm& dm_;
    QString code_;
    QString name_;
};
