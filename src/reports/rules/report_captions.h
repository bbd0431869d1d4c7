#pragma once

#include <QString>
#include <QStringList>

#include "reports/rules/report_definition.h"

class DataSet;

// Captions as the page shows them: a display name stored in SYSFIELDINFO for a column's field (table
// and flag ReportColumn::captionTable/captionFlag, else the report's captionTable and then its
// moreCaptions, the last name found winning) or a filter's captionField (ReportFilter::captionTable
// and captionFlag) replaces the default caption. fieldInfo is a copy of SYSFIELDINFO
// (Tdm::fieldTitles()).
namespace report {

QString ColumnCaption(const ReportDefinition& report, const ReportColumn& column, const DataSet& fieldInfo);
// Every column's caption in column order (the header row of ximo-report).
QStringList ColumnCaptions(const ReportDefinition& report, const DataSet& fieldInfo);
QString FilterCaption(const ReportFilter& filter, const DataSet& fieldInfo);

}  // namespace report
