#pragma once

// What the ximo-report tests share: the reference files and a compact picture of the rows printed.

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/dataset.h"
#include "reports/rules/report_runner.h"

namespace report_test {

// A reference file of tests/reports/reference as text.
inline QString reference(const QString& name) {
    QFile file(QStringLiteral(XM_SOURCE_DIR "/tests/reports/reference/") + name);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("missing reference file ") + name;
    return QString::fromUtf8(file.readAll());
}

inline const QStringList kMarch = {QStringLiteral("--from"), QStringLiteral("2024-03-01"),
                                   QStringLiteral("--to"), QStringLiteral("2024-03-31")};

// Chosen columns of every data line (after the header), joined by "|".
inline QStringList pick(const QStringList& lines, const QList<int>& columns) {
    QStringList rows;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char(','));
        QStringList chosen;
        for (int c : columns) chosen << cells.value(c);
        rows << chosen.join(QLatin1Char('|'));
    }
    return rows;
}

// The whole-result totals of a report: its row count and each named sum as the footer shows it.
inline void expectTotals(const report::ReportTotals& totals, const QString& report, qint64 rows,
                         const QMap<QString, QString>& sums) {
    EXPECT_EQ(totals.rows, rows) << report.toStdString();
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        EXPECT_EQ(DataSet::formatValue(totals.sum(it.key()), FieldType::Decimal, QString()), it.value())
            << report.toStdString() << " " << it.key().toStdString();
}

}  // namespace report_test
