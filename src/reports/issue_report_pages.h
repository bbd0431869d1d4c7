#pragma once

#include "reports/report_page.h"

// The issue statistics pages: per day, month and year by goods (TfrmDaySale, TfrmMonthSale,
// TfrmYearSale) and by whole bills (TfrmDaySaleBill, TfrmMonthSaleBill, TfrmYearSaleBill), and the
// issue totals per trading unit (TfrmKhSum) and per handler (TfrmEmpSum). Each is its definition
// (reports/rules/issue_reports.cpp) on the report page.

class TfrmDaySale : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmDaySale(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmMonthSale : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmMonthSale(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmYearSale : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmYearSale(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmDaySaleBill : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmDaySaleBill(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmMonthSaleBill : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmMonthSaleBill(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmYearSaleBill : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmYearSaleBill(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmKhSum : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmKhSum(Tdm& dm, QWidget* parent = nullptr);
};

class TfrmEmpSum : public TfrmReportPage {
    Q_OBJECT
public:
    explicit TfrmEmpSum(Tdm& dm, QWidget* parent = nullptr);
};
