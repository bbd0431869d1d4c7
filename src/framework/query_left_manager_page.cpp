/*
 * Builds the report page with a date range on the left: a "查询信息" tab holding two date editors and
 * the "生成报表" button is put in front of the grid panel in the body row that the base page built.
 * The button goes through the virtual CountClick. Grid rows take their text colour from
 * row_colors::Unapproved.
 */
#include "framework/query_left_manager_page.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "framework/data_grid.h"
#include "framework/rules/row_colors.h"

namespace {

// Each editor starts at the current date, shows dates as yyyy-MM-dd with a calendar popup, and
// carries the given object name so it can be found by name.
QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TfrmBaseQueryLeftManager::TfrmBaseQueryLeftManager(Tdm& dm, QWidget* parent)
    : TfrmBaseQueryManager(dm, parent) {
    pgLeft = new QTabWidget(this);
    pgLeft->setObjectName(QStringLiteral("pgLeft"));
    pgLeft->setMinimumWidth(220);
    pgLeft->setMaximumWidth(280);
    tsLeft = new QWidget(pgLeft);
    tsLeft->setObjectName(QStringLiteral("tsLeft"));
    pgLeft->addTab(tsLeft, QStringLiteral("查询信息"));
    auto* grid = new QGridLayout(tsLeft);
    Label1 = new QLabel(QStringLiteral("开始日期 "), tsLeft);
    Label1->setObjectName(QStringLiteral("Label1"));
    dDate1 = dateEdit(tsLeft, "dDate1");
    Label2 = new QLabel(QStringLiteral("结束日期 "), tsLeft);
    Label2->setObjectName(QStringLiteral("Label2"));
    dDate2 = dateEdit(tsLeft, "dDate2");
    btnCount = new QPushButton(QStringLiteral("生成报表"), tsLeft);
    btnCount->setObjectName(QStringLiteral("btnCount"));
    btnCount->setAutoDefault(false);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dDate1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(dDate2, 1, 1);
    grid->addWidget(btnCount, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    // Index 0 places the tab to the left of Panel1, which the base constructor has already added
    // to this body layout.
    bodyLayout()->insertWidget(0, pgLeft);

    // The call is virtual, so a report that overrides CountClick replaces the default of running
    // RefreshRecord.
    connect(btnCount, &QPushButton::clicked, this, [this] { CountClick(); });
    // The rule gets the grid's data set and a row index for each row it colours.
    DBGrid->setRowTextColor([](const DataSet& set, int row) { return row_colors::Unapproved(set, row); });
}
