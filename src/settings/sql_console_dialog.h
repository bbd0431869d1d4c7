#pragma once

#include <memory>

#include "framework/base_window.h"
#include "settings/rules/sql_console_rules.h"

class DataSetTableModel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Tdm;

// "SQL脚本维护工具" (TfrmSQL): runs one statement typed or loaded into the memo and shows a query's
// result in the grid below, each column fitted to its content.
class TfrmSQL : public TfrmBase {
    Q_OBJECT
public:
    // Extra width of every result column beyond its content.
    static constexpr int kColumnPadding = 20;

    explicit TfrmSQL(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmSQL() override;

    QPlainTextEdit* mmSQL = nullptr;
    QTableView* DBGrid = nullptr;
    QRadioButton* rbQuery = nullptr;   // 查询命令
    QRadioButton* rbUpdate = nullptr;  // 更新命令
    QPushButton* btnExec = nullptr;    // 执行
    QPushButton* btnLoad = nullptr;    // 载入SQL文件
    QPushButton* btnClear = nullptr;   // 清空命令
    QPushButton* btnClose = nullptr;   // 退出

    void execute();
    void loadFile();
    void clearCommand();

private:
    Tdm& dm_;
    SqlConsoleRules rules_;
    DataSetTableModel* model_ = nullptr;
};
