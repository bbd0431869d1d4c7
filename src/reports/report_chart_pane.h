#pragma once

#include <QStringList>
#include <QWidget>

#include "reports/rules/report_runner.h"

class QBarSeries;
class QChart;
class QChartView;
class QPushButton;

// The chart under a report's grid: the amounts of every period bucket of the whole result as bars
// (one bar set per amount column), and "保存图片", which writes the chart as a PNG picture.
//
//   pane->setSeries(runner.series(con, query), {QStringLiteral("商品总金额")});
class ReportChartPane : public QWidget {
    Q_OBJECT
public:
    explicit ReportChartPane(QWidget* parent = nullptr);

    // Draws series; titles name its fields in the legend, in field order. Values are drawn to the
    // cent (a bar's height needs no more); NULL sums are drawn as 0.
    void setSeries(const report::ReportSeries& series, const QStringList& titles);
    void clear();

    // What is drawn: the bar sets and the category axis of the chart.
    QBarSeries* barSeries() const { return bars_; }
    QStringList categories() const;
    QChart* chart() const { return chart_; }

    // Writes the chart as a PNG file; false when the file cannot be written.
    bool savePicture(const QString& path) const;
    // "保存图片": asks for the file (through the Prompter) and reports the outcome.
    void SavePictureClick();

    QChartView* chartView = nullptr;
    QPushButton* btnSavePicture = nullptr;

private:
    QChart* chart_ = nullptr;
    QBarSeries* bars_ = nullptr;
};
