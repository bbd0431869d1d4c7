#pragma once

#include <QString>
#include <QStringList>

#include "data/dataset.h"

class Tdm;

// The SQL console ("SQL脚本维护工具") without windows: one statement typed by the operator per run,
// either a query whose result is kept for the grid or an update command. Messages go through the
// prompter. The console is meant for those the rights admit to it; it runs what they type.
class SqlConsoleRules {
public:
    enum class Kind { Query, Update };

    explicit SqlConsoleRules(Tdm& dm);

    // The statement of an update command: the memo's lines that are not blank, as typed, one per line.
    static QString updateStatement(const QString& memo);

    // Runs the memo as the kind says. Query: the result replaces result(); a failure shows
    // "查询失败：" + the database's text. Update: "更新成功。" or "更新失败：" + text. An empty memo
    // shows "SQL命令不能为空。". True when the statement ran.
    bool run(Kind kind, const QString& memo);

    // The result of the last query (the console's query of the data module).
    DataSet& result();

    // Reads a .sql or .txt file for the memo (UTF-8, or the local encoding when it is not UTF-8).
    static bool loadFile(const QString& path, QString& text, QString* error = nullptr);

private:
    Tdm& dm_;
};
