#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "bench_table.h"
#include "core/session_state.h"

class Tdm;
namespace raw {
class Attachment;
}

// One benchmark run on a generated account set: every operation through the program's own data
// layer and services (Tdm, DataSet, paged query, BillStore, StockPosting) and, alternately, the
// same statements on the bare Firebird API.
class BenchSession {
public:
    BenchSession(const QString& accountSetFile, int runs);
    ~BenchSession();

    void run();
    // Only the spreadsheet import (after connecting), for a run of its own.
    void runImportOnly();
    const BenchTable& table() const { return table_; }
    // Facts about the data, for the report.
    QString dataSummary() const { return summary_; }
    // The check of ximo-report's whole in-out summary against independent sums.
    QString summaryCheck() const { return summaryCheck_; }

private:
    void measureOpen();
    void connect();
    void describeData();
    void measurePages();
    void measureLookups();
    void measureBillCycle();
    // The report pages (bench_reports.cpp): first page and whole-result totals of each report on
    // one month and on the whole period, and ximo-report's whole in-out summary checked against
    // sums computed independently.
    void measureReports();
    void checkWholeSummary();

    // A paged list: the program through Tdm::PageQuery, the floor with the windowed statement.
    void pageCase(const QString& name, BenchTable::Target target, const QString& sql, int pageIndex,
                  const std::function<void(class DataSet&)>& attachComputed = {});
    // Times f `runs_` times after one untimed warm-up; program and floor alternate.
    void timeBoth(const QString& name, const std::function<void()>& program, const std::function<void()>& floor);
    QString planOf(const QString& sql);

    QString file_;
    int runs_;
    SessionState session_;
    std::unique_ptr<Tdm> dm_;
    std::unique_ptr<raw::Attachment> floor_;
    BenchTable table_;
    QString summary_;
    QString summaryCheck_;

    // Chosen from the data.
    QDate lastBillDay_;
    QString monthBegin_, monthEnd_;
    QString warehouse_;
    QString someBillCode_;
    QString someGoodsCode_;
    QString mnemonicPart_, mnemonicWhole_;
    QDate firstBillDay_;
};
