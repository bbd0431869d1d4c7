#include "access/employee_choice_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/enter_key_action.h"
#include "access/rules/failure_text.h"
#include "core/prompter.h"
#include "data/data_module.h"

EmployeeChoiceDialog::EmployeeChoiceDialog(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    setWindowTitle(QStringLiteral("员工选择"));
    grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QStringLiteral("DBGrid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("工号"), QStringLiteral("姓名")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    btnSelect = new QPushButton(QStringLiteral("       选择       "), this);
    btnSelect->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    EnterKeyAction::bind(grid, [this] { choose(); });
    connect(btnSelect, &QPushButton::clicked, this, &EmployeeChoiceDialog::choose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool EmployeeChoiceDialog::load() {
    try {
        const DataSet rows = dm_.query(
            QStringLiteral("SELECT EMPCODE, EMPNAME FROM ZLEMPLOYEE WHERE EMPSTATE=TRUE ORDER BY EMPCODE"));
        grid->setRowCount(rows.rowCount());
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < 2; ++c)
                grid->setItem(r, c, new QTableWidgetItem(rows.value(r, c).toString().trimmed()));
        if (rows.rowCount() > 0) grid->selectRow(0);
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("错误信息：") + FailureText(e));
        return false;
    }
    return true;
}

void EmployeeChoiceDialog::choose() {
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) {
        ShowWarning(QStringLiteral("没有职员信息。"));
        return;
    }
    code_ = grid->item(row, 0)->text();
    name_ = grid->item(row, 1)->text();
    accept();
}
