#include "data/field_titles.h"

#include "data/dataset.h"
#include "data/row_filter.h"

QMap<QString, QString> FieldTitlesIn(const DataSet& fieldInfo, const QString& filter) {
    QMap<QString, QString> titles;
    try {
        const auto f = RowFilter::parse(filter);
        if (!f) return titles;
        for (int row = f->firstMatch(fieldInfo); row >= 0; row = f->firstMatch(fieldInfo, row + 1)) {
            const QString field =
                fieldInfo.value(row, QStringLiteral("FFIELDNAME")).toString().trimmed().toUpper();
            if (!field.isEmpty())
                titles[field] = fieldInfo.value(row, QStringLiteral("SHOWNAME")).toString().trimmed();
        }
    } catch (...) {
        // Titles stay as far as they came.
    }
    return titles;
}

QString FieldInfoOnlyOneIn(const DataSet& fieldInfo, const QString& defaultName, const QString& filter) {
    try {
        const auto f = RowFilter::parse(filter);
        if (!f) return defaultName;
        const int row = f->firstMatch(fieldInfo);
        if (row >= 0) return fieldInfo.value(row, QStringLiteral("SHOWNAME")).toString();
    } catch (...) {
    }
    return defaultName;
}
