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

// The bill and money reports of the menu "对账分析": the line detail lists and bill statistics of
// receipt and issue bills, receivables and payables, line and bill profit.
ReportDefinition CKJHDetailReport();
ReportDefinition CKCountReport();
ReportDefinition SXCHDetailReport();
ReportDefinition XSCountReport();
ReportDefinition YsGetCountReport();
ReportDefinition YfGetCountReport();
ReportDefinition SpLRReport();
ReportDefinition BillLRSumReport();
// The issue statistics per day, month and year by goods (每日商品出库统计, 每月商品出库统计,
// 年终出库报表) and by whole bills (每日商品送货统计, 每月商品送货统计, 年终销售报表), and the issue
// totals per trading unit (按往来单位统计出库) and per handler (按经手人统计报表).
ReportDefinition DaySaleReport();
ReportDefinition MonthSaleReport();
ReportDefinition YearSaleReport();
ReportDefinition DaySaleBillReport();
ReportDefinition MonthSaleBillReport();
ReportDefinition YearSaleBillReport();
ReportDefinition KhSumReport();
ReportDefinition EmpSumReport();

// Keys of the stock view's filters beside its search fields.
inline const QString kStockClassKey = QStringLiteral("tvSpClass");
inline const QString kStockWarehouseKey = QStringLiteral("cbbStock");
inline const QString kShowZeroKey = QStringLiteral("iShowZero");
inline const QString kActiveOnlyKey = QStringLiteral("SpState");

}  // namespace report
