/*
 * Builds the SQL console dialog: a memo above a read-only result grid, a choice between query and
 * update, and four buttons. Execute hands the memo text and the chosen kind to SqlConsoleRules,
 * and only a successful query binds the model to the rules' result set. The model holds a pointer
 * into rules_, so every path that clears or destroys the result detaches the model first.
 */
#include "settings/sql_console_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/dataset_table_model.h"

TfrmSQL::TfrmSQL(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm), rules_(dm) {
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("SQL脚本维护工具"));
    // Enter belongs to the memo: it starts a new line.
    setEnterMovesFocus(false);
    resize(820, 600);

    mmSQL = new QPlainTextEdit(this);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // Results are only viewed; no edits go back to the data.
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new DataSetTableModel(this);
    DBGrid->setModel(model_);

    rbQuery = new QRadioButton(QStringLiteral("查询命令"), this);
    rbQuery->setObjectName(QStringLiteral("rbQuery"));
    rbUpdate = new QRadioButton(QStringLiteral("更新命令"), this);
    rbUpdate->setObjectName(QStringLiteral("rbUpdate"));
    // Update is the default kind, so running a query needs rbQuery checked first.
    rbUpdate->setChecked(true);
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(rbQuery);
    kinds->addButton(rbUpdate);

    btnExec = new QPushButton(QStringLiteral("执行"), this);
    btnExec->setObjectName(QStringLiteral("btnExec"));
    btnLoad = new QPushButton(QStringLiteral("载入SQL文件"), this);
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    btnClear = new QPushButton(QStringLiteral("清空命令"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClose = new QPushButton(QStringLiteral("退出"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(rbQuery);
    bar->addWidget(rbUpdate);
    bar->addStretch();
    bar->addWidget(btnExec);
    bar->addWidget(btnLoad);
    bar->addWidget(btnClear);
    bar->addWidget(btnClose);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(mmSQL);
    splitter->addWidget(DBGrid);
    // Index 1 is the grid, which takes the extra height when the dialog is resized.
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bar);

    connect(btnExec, &QPushButton::clicked, this, &TfrmSQL::execute);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmSQL::loadFile);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSQL::clearCommand);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        // Detaches before replacing the result, so the model never points at a data set that is
        // being overwritten.
        model_->setDataSet(nullptr);
        rules_.result() = DataSet();
        reject();
    });
}

// rules_ is destroyed before the child model_, so the model is detached here to keep it from
// holding a pointer into the freed result.
TfrmSQL::~TfrmSQL() { model_->setDataSet(nullptr); }

void TfrmSQL::execute() {
    const auto kind = rbQuery->isChecked() ? SqlConsoleRules::Kind::Query : SqlConsoleRules::Kind::Update;
    // A query clears the grid before running, so a failed query leaves it empty rather than
    // showing old rows. An update leaves the last query result in place.
    if (kind == SqlConsoleRules::Kind::Query) model_->setDataSet(nullptr);
    // Returns on failure and after any update, so only a successful query reaches the grid code.
    if (!rules_.run(kind, mmSQL->toPlainText()) || kind != SqlConsoleRules::Kind::Query) return;
    model_->setDataSet(&rules_.result());
    model_->reload();
    DBGrid->resizeColumnsToContents();
    // Each column gets kColumnPadding beyond its fitted width; for example, a width of 64 becomes
    // 84.
    for (int c = 0; c < model_->columnCount(); ++c)
        DBGrid->setColumnWidth(c, DBGrid->columnWidth(c) + kColumnPadding);
}

void TfrmSQL::loadFile() {
    const QString path = prompter()
                             .openFileName(QStringLiteral("载入SQL文件"), dm_.session().AppPath,
                                           QStringLiteral("SQL脚本文件|*.sql;*.txt"))
                             .trimmed();
    // A path that is empty after trimming means the file dialog was cancelled.
    if (path.isEmpty()) return;
    QString text;
    QString error;
    // On failure the memo keeps its text, and the message shows the error from the rules.
    if (!SqlConsoleRules::loadFile(path, text, &error)) {
        ShowError(QStringLiteral("载入SQL文件失败：") + error);
        return;
    }
    mmSQL->setPlainText(text);
}

void TfrmSQL::clearCommand() {
    mmSQL->clear();
    mmSQL->setFocus();
}
