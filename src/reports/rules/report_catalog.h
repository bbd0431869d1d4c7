#pragma once

#include <QList>
#include <QString>

#include "reports/rules/report_definition.h"

// Every report the pages show and ximo-report prints, by page class name. A new report page adds
// its definition here (Catalog) so that the command-line runner knows it too.
namespace report {

// The reports in the order of the main menu.
const QList<ReportDefinition>& Catalog();
// The report of a page class name ("TfrmInOutSum") or page caption ("进出存汇总"), without regard
// to case; nullptr when there is none.
const ReportDefinition* FindReport(const QString& nameOrCaption);

// The stock reports: the stock view (库存查看), the in-out summary (进出存汇总), the movement
// details overall (库存出入明细报表) and per trading unit (往来单位出入库明细).
ReportDefinition StockViewReport();
ReportDefinition InOutSumReport();
ReportDefinition InOutDetailReport();
ReportDefinition InOutDetailByUnitReport();

// Keys of the stock view's filters beside its search fields.
inline const QString kStockClassKey = QStringLiteral("tvSpClass");
inline const QString kStockWarehouseKey = QStringLiteral("cbbStock");
inline const QString kShowZeroKey = QStringLiteral("iShowZero");
inline const QString kActiveOnlyKey = QStringLiteral("SpState");

}  // namespace report
