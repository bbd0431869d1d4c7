#pragma once

// What the ximo-report tests share: the reference files and a compact picture of the rows printed.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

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

}  // namespace report_test
