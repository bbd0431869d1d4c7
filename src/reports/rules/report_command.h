#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "reports/rules/report_query.h"

class QTextStream;

// The command-line runner ximo-report: prints the whole result of a report page (every row, no
// paging) as CSV or TSV, the header row being the page's column captions, from the same definitions
// the pages use.
//
//   ximo-report --db <account set> --report <name> [--from yyyy-mm-dd --to yyyy-mm-dd]
//               [--filter key=value ...] [--approval approved|unapproved|all] [--format csv|tsv]
//
// --db is an account-set file, or the name of an account set in the data folder beside the program.
// --report is a page class name (TfrmInOutSum) or a page caption (进出存汇总). A filter key is the
// check box's name (btnSpCode) or its caption; "key~value" searches a part of the column where the
// page offers that (the stock view's search fields). Dated reports default to the current month,
// the approval choice to approved bills. Values are printed exactly (all significant decimals),
// dates as yyyy-mm-dd.
namespace report {

struct ReportCommand {
    QString database;
    QString reportName;
    std::optional<QDate> from;
    std::optional<QDate> to;
    QStringList filters;  // "key=value" / "key~value" as given
    std::optional<QString> approval;
    QString format = QStringLiteral("csv");
    bool help = false;
};

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Parses the arguments after the program name. nullopt with *error set (one line) for bad arguments.
std::optional<ReportCommand> ParseReportCommand(const QStringList& args, QString* error);

// The request of a command for its report; nullopt with *error set for a bad filter, date or
// approval. today gives the default period (its month).
std::optional<ReportRequest> RequestFor(const ReportCommand& command, const ReportDefinition& report,
                                        const QDate& today, QString* error);

// The text of --help: usage and every report with its filter keys.
QString ReportCommandHelp();

// Runs ximo-report: parses, opens the account set (programDir/data/<name>.FDB for a bare name),
// writes the report to out and one-line messages to err. Returns the exit code: 2 for bad arguments
// or an unknown report or account set, 1 when the database fails, 0 otherwise.
int RunReportCommand(const QStringList& args, const QString& programDir, QTextStream& out, QTextStream& err);

// One field of a CSV line (quoted when it holds a comma, quote or line break) or a TSV line (tabs and
// line breaks become blanks).
QString CsvField(const QString& text);
QString TsvField(const QString& text);

}  // namespace report
