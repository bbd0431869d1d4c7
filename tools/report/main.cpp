// ximo-report: the report pages' results on the command line, for scheduled exports.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "reports/rules/report_command.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = report::RunReportCommand(args, QCoreApplication::applicationDirPath(), out, err);
    out.flush();
    err.flush();
    return code;
}
