// ximo-report: the report pages' results on the command line, for scheduled exports.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "core/data_home.h"
#include "reports/rules/report_command.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Account sets named without a path are looked up where the program keeps them (for an installed
    // copy, the data folder of the user who runs the command).
    const int code = report::RunReportCommand(args, DataHome::ofThisProgram().folder(), out, err);
    out.flush();
    err.flush();
    return code;
}
