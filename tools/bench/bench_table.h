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
        int rows = -1;     // rows a page returned, -1 when not a page
        QString plan;      // the access plan of the main statement
        QVector<double> program;  // milliseconds, wall clock
        QVector<double> floor;
        QVector<double> programCpu;  // milliseconds of processor time of the whole process
        QVector<double> floorCpu;
    };

    Row& row(const QString& name, Target target = Target::None);
    // A measurement: wall-clock and processor milliseconds.
    struct Time {
        double wall = 0;
        double cpu = 0;
    };
    void addProgram(const QString& name, Time t) {
        row(name).program.append(t.wall);
        row(name).programCpu.append(t.cpu);
    }
    void addFloor(const QString& name, Time t) {
        row(name).floor.append(t.wall);
        row(name).floorCpu.append(t.cpu);
    }
    const std::vector<Row>& rows() const { return rows_; }

    static double median(QVector<double> values);
    // Target met? Empty text when the operation has none.
    static QString verdict(const Row& row);
    static QString targetText(Target target);

    // A Markdown table with the medians, ratios and verdicts.
    QString markdown() const;
    // The plans of the operations as a Markdown list.
    QString plansMarkdown() const;

private:
    std::vector<Row> rows_;
};
