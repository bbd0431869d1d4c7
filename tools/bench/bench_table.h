#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>
#include <vector>

// The measured operations of one benchmark run: per operation the times of the program and of
// the floor (the same SQL on the bare Firebird API), their medians and the targets they meet.
class BenchTable {
public:
    // FirstPage: a list page; ReportPage: a report over one month; WholeRangePage: a report over the
    // whole period; Import: the spreadsheet import of 20 000 goods.
    enum class Target { None, FirstPage, LaterPage, Write, ReportPage, WholeRangePage, Import };

    struct Row {
        QString name;
        Target target = Target::None;
        int rows = -1;            // rows a page returned, -1 when not a page
        QString plan;             // the access plan of the main statement
        QVector<double> program;  // milliseconds, wall clock
        QVector<double> floor;
        QVector<double> programCpu;  // milliseconds of processor time of the whole process
        QVector<double> floorCpu;
        QVector<double> programTrips;  // round trips to the server (network runs)
        QVector<double> floorTrips;
        int tripLimit = -1;  // the most round trips the operation may take over the network (-1: none)
    };

    Row& row(const QString& name, Target target = Target::None);
    // A measurement: wall-clock and processor milliseconds.
    struct Time {
        double wall = 0;
        double cpu = 0;
        double trips = 0;
    };
    void addProgram(const QString& name, Time t) {
        Row& r = row(name);
        r.program.append(t.wall);
        r.programCpu.append(t.cpu);
        r.programTrips.append(t.trips);
    }
    void addFloor(const QString& name, Time t) {
        Row& r = row(name);
        r.floor.append(t.wall);
        r.floorCpu.append(t.cpu);
        r.floorTrips.append(t.trips);
    }

    // Over a server: the table shows round trips and the modelled times at a given delay per round
    // trip, and the round-trip targets count.
    void setNetwork(bool network) { network_ = network; }
    bool network() const { return network_; }
    // The modelled delays per round trip, in milliseconds: a shop's LAN and a cloud account set.
    static constexpr double kLanDelayMs = 0.5;
    static constexpr double kCloudDelayMs = 30.0;
    const std::vector<Row>& rows() const { return rows_; }

    static double median(QVector<double> values);
    // Target met? Empty text when the operation has none.
    QString verdict(const Row& row) const;
    QString targetText(const Row& row) const;

    // A Markdown table with the medians, ratios and verdicts.
    QString markdown() const;
    // The plans of the operations as a Markdown list.
    QString plansMarkdown() const;

private:
    QString embeddedMarkdown() const;
    QString networkMarkdown() const;

    std::vector<Row> rows_;
    bool network_ = false;
};
