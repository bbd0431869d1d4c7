#pragma once

#include "framework/query_manager_page.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;

// The report base with a date range on the left (TfrmBaseQueryLeftManager): "开始日期 ",
// "结束日期 " and "生成报表", which runs RefreshRecord unless the report connects its own
// handler (CountClick). Rows whose IsSH is false are drawn red.
class TfrmBaseQueryLeftManager : public TfrmBaseQueryManager {
    Q_OBJECT
public:
    explicit TfrmBaseQueryLeftManager(Tdm& dm, QWidget* parent = nullptr);

    // "生成报表"; runs RefreshRecord here.
    virtual void CountClick() { RefreshRecord(); }

    QTabWidget* pgLeft;
    QWidget* tsLeft;
    QLabel* Label1;
    QDateEdit* dDate1;
    QLabel* Label2;
    QDateEdit* dDate2;
    QPushButton* btnCount;
};
