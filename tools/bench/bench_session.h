#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "bench_table.h"
#include "core/session_state.h"

class Tdm;
class FirebirdTestServer;
namespace raw {
class Attachment;
}

// One benchmark run on a generated account set: every operation through the program's own data
// layer and services (Tdm, DataSet, paged query, BillStore, StockPosting) and, alternately, the
// same statements on the bare Firebird API.
//
// Embedded, the program and the floor open the file through the embedded engine. Over the network
// (Mode::Server) a private Firebird server on 127.0.0.1 serves the file where it lies; the program
// connects as a workstation of the network kind does (SysSet.ini [Servercfg] of a scratch program
// folder), the floor attaches to the same server, and each operation's round trips are counted.
class BenchSession {
public:
    enum class Mode { Embedded, Server };

    BenchSession(const QString& accountSetFile, int runs, Mode mode = Mode::Embedded);
    ~BenchSession();

    // `only` names one group of operations (pages, lookups, reports, bills); empty: all.
    void run(bool withImport = true, const QString& only = QString());
    // Only the spreadsheet import (after connecting), for a run of its own.
    void runImportOnly();
    const BenchTable& table() const { return table_; }
    // Facts about the data, for the report.
    QString dataSummary() const { return summary_; }
    // The check of ximo-report's whole in-out summary against independent sums.
    QString summaryCheck() const { return summaryCheck_; }

private:
    void startServer();
    std::unique_ptr<raw::Attachment> attachFloor() const;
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
    void timeBoth(const QString& name, const std::function<void()>& program,
                  const std::function<void()>& floor);
    QString planOf(const QString& sql);

    QString file_;
    int runs_;
    Mode mode_;
    std::unique_ptr<FirebirdTestServer> server_;
    QTemporaryDir programDir_;  // the program folder of a network workstation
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
