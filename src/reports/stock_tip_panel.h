#pragma once

#include <QFrame>

#include "reports/rules/stock_reminders.h"

class QLabel;
class QPushButton;

// The floating panel "当前库存信息提醒" of the stock view: the three reminder counts with their
// advice, over the rows loaded in the page; closed by its button "X".
class StockTipPanel : public QFrame {
    Q_OBJECT
public:
    explicit StockTipPanel(QWidget* parent = nullptr);

    // Fills the counts (each followed by " 条") and the note of how many loaded rows were looked at.
    void showCounts(const StockReminderCounts& counts);

    QLabel* lbBelowZero;
    QLabel* lbAboveHigh;
    QLabel* lbBelowLow;
    QLabel* lbScope;
    QPushButton* btnTipClose;
};
