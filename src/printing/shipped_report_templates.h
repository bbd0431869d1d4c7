#pragma once

#include <QString>
#include <QVector>

#include "printing/report/report_template.h"

// The templates every new account set starts with: an issue and a receipt bill, a barcode
// label and a plain list for each report kind that prints. tools/mkreports writes them as the
// schema seed file src/data/schema/50_report_templates.sql.
struct ShippedReportTemplate {
    QString name;  // REPORTNAME, unique over all kinds
    int type;      // TBillType value
    int order;
    ReportTemplate report;
};

QVector<ShippedReportTemplate> shippedReportTemplates();
// The seed file's text: one INSERT INTO REPORTS per template.
QString shippedReportTemplatesSql();
