/*
 * Builds the left search panel as a single tab. A grid holds the field box, the key edit, the
 * check box with the search button, and the two date edits. Below it come the year and month
 * lists, the group of bill-state radio buttons and an empty layout for page controls. Only widgets
 * and layout are set up here; no signal is connected, so the owning page wires every action.
 */
#include "framework/search_panel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/rules/date_ranges.h"
#include "framework/search_field_box.h"

namespace {

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression and found later by that name.
template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Date edits show yyyy-MM-dd and open a calendar instead of relying on typed dates alone.
QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QDateEdit(parent), name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

BillSearchPanel::BillSearchPanel(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("pgLeft"));
    // The width bounds keep the panel a narrow column beside the list, between 220 and 280 pixels.
    setMinimumWidth(220);
    setMaximumWidth(280);
    tsLeft = named(new QWidget(this), "tsLeft");
    addTab(tsLeft, QStringLiteral("查询信息"));
    auto* box = new QVBoxLayout(tsLeft);
    box->setContentsMargins(6, 6, 6, 6);

    // Labels sit in column 0 and inputs in column 1; the key edit and the check box with the
    // button span both columns.
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("查询字段 "), tsLeft), 0, 0);
    cbbField = new SearchFieldBox(tsLeft);
    form->addWidget(cbbField, 0, 1);
    edtKey = named(new QLineEdit(tsLeft), "edtKey");
    edtKey->setPlaceholderText(QStringLiteral("查询内容"));
    form->addWidget(edtKey, 1, 0, 1, 2);
    cbxLike = named(new QCheckBox(QStringLiteral("确精查询"), tsLeft), "cbxLike");
    btnSearch = named(new QPushButton(QStringLiteral("查询(&S)"), tsLeft), "btnSearch");
    // Not auto-default, so when the panel sits in a dialog, Enter does not press this button by
    // default.
    btnSearch->setAutoDefault(false);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(cbxLike);
    searchRow->addStretch(1);
    searchRow->addWidget(btnSearch);
    form->addLayout(searchRow, 2, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("开始日期 "), tsLeft), 3, 0);
    dt1 = dateEdit(tsLeft, "dt1");
    form->addWidget(dt1, 3, 1);
    form->addWidget(new QLabel(QStringLiteral("结束日期"), tsLeft), 4, 0);
    dt2 = dateEdit(tsLeft, "dt2");
    form->addWidget(dt2, 4, 1);
    box->addLayout(form);

    auto* lists = new QHBoxLayout;
    lsbYear = named(new QListWidget(tsLeft), "lsbYear");
    // The year and month entries come from date_ranges; this panel only shows them.
    lsbYear->addItems(date_ranges::YearItems());
    lsbMonth = named(new QListWidget(tsLeft), "lsbMonth");
    lsbMonth->addItems(date_ranges::MonthItems());
    lists->addWidget(lsbYear);
    lists->addWidget(lsbMonth);
    // Stretch factor 1 gives the two lists all spare height, leaving the form and the state group
    // at their natural size.
    box->addLayout(lists, 1);

    gbState = named(new QGroupBox(QStringLiteral("选项"), tsLeft), "gbState");
    // Kept as a member so pages can add more buttons inside the group box, under the three state
    // buttons.
    stateLayout = new QVBoxLayout(gbState);
    rbSH = named(new QRadioButton(QStringLiteral("已审核单据"), gbState), "rbSH");
    rbUnSH = named(new QRadioButton(QStringLiteral("未审核单据"), gbState), "rbUnSH");
    rbAll = named(new QRadioButton(QStringLiteral("全部单据"), gbState), "rbAll");
    stateLayout->addWidget(rbSH);
    stateLayout->addWidget(rbUnSH);
    stateLayout->addWidget(rbAll);
    box->addWidget(gbState);
    // An empty layout below the group box, kept as a member for page-specific controls.
    extraLayout = new QVBoxLayout;
    box->addLayout(extraLayout);
}
