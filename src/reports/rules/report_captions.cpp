#include "reports/rules/report_captions.h"

#include "core/sql_literal.h"
#include "data/field_titles.h"

namespace report {

namespace {

// The SYSFIELDINFO rows of a source, as a RowFilter text.
QString rowsOf(const CaptionSource& source) {
    QString filter = QStringLiteral("FTABLENAME=") + SqlQuote(source.table);
    if (!source.flag.isEmpty()) filter += QStringLiteral(" AND FLAG=") + SqlQuote(source.flag);
    return filter;
}

// The stored name of a field in the sources, the last source that has one winning; empty: none.
QString storedName(const QList<CaptionSource>& sources, const QString& field, const DataSet& fieldInfo) {
    QString name;
    for (const CaptionSource& source : sources) {
        if (source.table.isEmpty()) continue;
        const QString stored = FieldTitlesIn(fieldInfo, rowsOf(source)).value(field.toUpper());
        if (!stored.isEmpty()) name = stored;
    }
    return name;
}

}  // namespace

QString ColumnCaption(const ReportDefinition& report, const ReportColumn& column, const DataSet& fieldInfo) {
    const QList<CaptionSource> sources =
        column.captionTable.isEmpty()
            ? QList<CaptionSource>{CaptionSource{report.captionTable, QString()}} + report.moreCaptions
            : QList<CaptionSource>{CaptionSource{column.captionTable, column.captionFlag}};
    const QString stored = storedName(sources, column.field, fieldInfo);
    return stored.isEmpty() ? column.caption : stored;
}

QStringList ColumnCaptions(const ReportDefinition& report, const DataSet& fieldInfo) {
    QStringList captions;
    for (const ReportColumn& c : report.columns) captions << ColumnCaption(report, c, fieldInfo);
    return captions;
}

QString FilterCaption(const ReportFilter& filter, const DataSet& fieldInfo) {
    if (filter.captionField.isEmpty()) return filter.caption;
    const QString stored =
        FieldInfoOnlyOneIn(fieldInfo, filter.caption,
                           rowsOf(CaptionSource{filter.captionTable, filter.captionFlag}) +
                               QStringLiteral(" AND FFIELDNAME=") + SqlQuote(filter.captionField))
            .trimmed();
    return stored.isEmpty() ? filter.caption : stored;
}

}  // namespace report
