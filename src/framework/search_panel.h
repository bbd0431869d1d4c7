#pragma once

#include <QTabWidget>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class SearchFieldBox;

// The left search panel pgLeft of the bill lists, tab "查询信息": field search, the year and
// month lists, the date range and the bill-state buttons. The page owns what they do.
class BillSearchPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit BillSearchPanel(QWidget* parent = nullptr);

    QWidget* tsLeft;
    SearchFieldBox* cbbField;
    QLineEdit* edtKey;
    QCheckBox* cbxLike;
    QPushButton* btnSearch;
    QListWidget* lsbYear;
    QListWidget* lsbMonth;
    QDateEdit* dt1;
    QDateEdit* dt2;
    QGroupBox* gbState;
    QRadioButton* rbSH;
    QRadioButton* rbUnSH;
    QRadioButton* rbAll;
    // Pages add their own controls (the settled buttons of the bill lists) here.
    QVBoxLayout* stateLayout;
    QVBoxLayout* extraLayout;
};
