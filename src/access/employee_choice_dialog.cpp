/*
 * Shows the employees in service as a two-column table that cannot be edited. The caller
 * constructs the dialog, calls load() and, only if that succeeds, exec(); after Accepted it reads
 * code() and name(). Double click, Enter and "选择" all lead to choose(), which copies the current
 * row and accepts.
 */
#include "access/employee_choice_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/enter_key_action.h"
#include "access/rules/employee_choices.h"
#include "access/rules/failure_text.h"
#include "core/prompter.h"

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
    // Not auto-default, so Enter in the grid does not press a button; EnterKeyAction handles it
    // instead.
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
    // The filter consumes Enter, so the window's focus move does not follow the choice.
    EnterKeyAction::bind(grid, [this] { choose(); });
    connect(btnSelect, &QPushButton::clicked, this, &EmployeeChoiceDialog::choose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool EmployeeChoiceDialog::load() {
    try {
        const QList<EmployeeChoices::Employee> employees = EmployeeChoices(dm_).inService();
        // Resizing the row count replaces any earlier rows, so a repeated load does not append.
        grid->setRowCount(employees.size());
        for (int r = 0; r < employees.size(); ++r) {
            grid->setItem(r, 0, new QTableWidgetItem(employees.at(r).code));
            grid->setItem(r, 1, new QTableWidgetItem(employees.at(r).name));
        }
        // With the first row current, Enter or "选择" works without a click first.
        if (!employees.isEmpty()) grid->selectRow(0);
    } catch (const std::exception& e) {
        // The caller gets false and should not open the empty dialog.
        ShowInfo(QStringLiteral("错误信息：") + FailureText(e));
        return false;
    }
    return true;
}

void EmployeeChoiceDialog::choose() {
    const int row = grid->currentRow();
    // currentRow() is -1 when the list is empty or nothing is current.
    if (row < 0 || row >= grid->rowCount()) {
        ShowWarning(QStringLiteral("没有职员信息。"));
        return;
    }
    code_ = grid->item(row, 0)->text();
    name_ = grid->item(row, 1)->text();
    accept();
}
