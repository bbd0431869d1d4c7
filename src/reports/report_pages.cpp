#include "reports/report_pages.h"

#include "reports/bill_report_pages.h"
#include "reports/issue_report_pages.h"
#include "reports/report_page.h"
#include "reports/stock_view_page.h"

QWidget* createReportPage(const QString& entryName, Tdm& dm) {
    if (entryName == QLatin1String("mmViewStock")) return new TfrmViewStock(dm);
    if (entryName == QLatin1String("mmJXCSUM")) return new TfrmInOutSum(dm);
    if (entryName == QLatin1String("mmJXCDetail")) return new TfrmInOutDetail(dm);
    if (entryName == QLatin1String("mmInOutDetailByUnit")) return new TfrmInOutDetailByUnit(dm);
    if (entryName == QLatin1String("mmCKJHDetail")) return new TfrmCKJHDetail(dm);
    if (entryName == QLatin1String("mmCKCount")) return new TfrmCKCount(dm);
    if (entryName == QLatin1String("mmSXCHDetail")) return new TfrmSXCHDetail(dm);
    if (entryName == QLatin1String("mmXSCount")) return new TfrmXSCount(dm);
    if (entryName == QLatin1String("mmYs")) return new TfrmYsGetCount(dm);
    if (entryName == QLatin1String("mmYf")) return new TfrmYfGetCount(dm);
    if (entryName == QLatin1String("mmSpLR")) return new TfrmSpLR(dm);
    if (entryName == QLatin1String("mmBillLR")) return new TfrmBillLRSum(dm);
    if (entryName == QLatin1String("N2")) return new TfrmDaySaleBill(dm);
    if (entryName == QLatin1String("N5")) return new TfrmDaySale(dm);
    if (entryName == QLatin1String("N6")) return new TfrmMonthSaleBill(dm);
    if (entryName == QLatin1String("N10")) return new TfrmMonthSale(dm);
    if (entryName == QLatin1String("N13")) return new TfrmYearSaleBill(dm);
    if (entryName == QLatin1String("N14")) return new TfrmYearSale(dm);
    if (entryName == QLatin1String("mmkhsum")) return new TfrmKhSum(dm);
    if (entryName == QLatin1String("mmEmpSum")) return new TfrmEmpSum(dm);
    return nullptr;
}
