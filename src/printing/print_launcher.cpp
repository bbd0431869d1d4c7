#include "printing/print_launcher.h"

#include "core/prompter.h"

namespace {
void notYet() { ShowInfo(QStringLiteral("打印功能在此版本中尚未提供。")); }
}  // namespace

void ShowBillReport(Tdm&, TBillType, const QString&, QWidget*) { notYet(); }

void ShowReport(Tdm&, TBillType, const DataSet&, const DataSet&, QWidget*, const QDate&, const QDate&) { notYet(); }
