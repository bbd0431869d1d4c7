/*
 * Builds the home page: four button groups behind a tab bar, a report list and three pop-up menus,
 * and turns every click into a main-window menu entry. Each button, pop-up action and report row
 * ends in actOn, which asks TfrmMain for the action of the same name and runs the entry only while
 * that action is enabled, so rights applied to the main menu also govern this page. A report row
 * with a period either runs its entry or, for rows 6 to 8, fills pmSalePeriod freshly and pops it
 * up at the mouse. Layout is done by hand in placeGroups on every resize, not by layouts.
 */
#include "app/home_page.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>

#include "app/main_window.h"
#include "app/rules/main_window_rules.h"
#include "core/prompter.h"

namespace {

// Y offset of every group and of the report list inside its page; placeGroups uses it for both.
constexpr int kGroupTop = 50;
// Height of one report row; placeGroups multiplies it by the row count to size the list.
constexpr int kReportRowHeight = 25;
// Dynamic property that records the entry name on each button and pop-up action that runs one.
constexpr char kEntryProperty[] = "xmMenuEntry";

// One row of the report list; a non-null periodFirst makes the click open the two-entry pop-up
// instead of running entry.
struct ReportRow {
    const char* text;
    const char* entry;       // the entry run on a click
    const char* periodFirst;  // rows 6 to 8: the two entries of the pop-up
    const char* periodSecond;
};

// Row order is the list order: reportRowClicked indexes this array with the clicked row, so a row
// added here also needs no other table.
const ReportRow kReportRows[] = {
    {"入库单明细报表", "mmCKJHDetail", nullptr, nullptr},
    {"出库单明细报表", "mmSXCHDetail", nullptr, nullptr},
    {"入库单统计报表", "mmCKCount", nullptr, nullptr},
    {"出库单统计报表", "mmXSCount", nullptr, nullptr},
    {"商品利润明细报表", "mmSpLR", nullptr, nullptr},
    {"整张出库单利润表", "mmBillLR", nullptr, nullptr},
    {"每日商品出库统计", "mmDaySaleReport", "N2", "N5"},
    {"每月商品出库统计", "mmMonthSaleReport", "N6", "N10"},
    {"年终商品出库统计", "mmYearSaleReport", "N13", "N14"},
    {"按往来单位统计出库报表", "mmkhsum", nullptr, nullptr},
    {"按经手人统计出库报表", "mmEmpSum", nullptr, nullptr},
    {"应收款项统计报表", "mmYs", nullptr, nullptr},
    {"应付款项统计报表", "mmYf", nullptr, nullptr},
    {"库存出入明细报表", "mmJXCDetail", nullptr, nullptr},
    {"库存进出汇总报表", "mmJXCSUM", nullptr, nullptr},
    {"往来单位出入明细表", "mmInOutDetailByUnit", nullptr, nullptr},
};

}  // namespace

TfrmUI::TfrmUI(TfrmMain& main, int iDefaultUI, QWidget* parent) : TfrmBase(parent), main_(main) {
    setObjectName(QStringLiteral("frmUI"));
    setWindowTitle(main_window_rules::homePageCaption());

    navPage = new QTabBar(this);
    navPage->setObjectName(QStringLiteral("navPage"));
    for (const char* text : {"快速入门", "基础信息", "出入库管理", "系统管理"}) navPage->addTab(QString::fromUtf8(text));
    navPage->adjustSize();
    UIPage = new QStackedWidget(this);
    UIPage->setObjectName(QStringLiteral("UIPage"));

    // buildPopups and the groups are built before buildReportList, which looks up page 2 of UIPage
    // and so needs the group pages already added.
    buildPopups();
    using Section = QPair<QString, QList<ButtonSpec>>;
    // Converts the UTF-8 literals of the tables below to QString.
    auto T = [](const char* s) { return QString::fromUtf8(s); };
    auto B = [&T](const char* text, const char* entry) { return ButtonSpec{T(text), T(entry)}; };

    // groups_ order is tab order: group i lands on page i of UIPage, matching tab i of navPage.
    groups_.append(buildGroup({
        Section(T("第1步：建立基础资料"),
                {B("1.录商品资料", "mmSpInfo"), B("2.录往来单位资料", "mmCustom"), B("3.录职员资料", "mmEmp"),
                 B("4.仓库设置", "mmCkInfo")}),
        Section(T("第2步：开出入库单据"), {B("1.录入库单", "mmCKJH"), B("2.录出库单", "mmSXCH")}),
        Section(T("第3步：查询统计数据"),
                {B("查库存数据", "mmViewStock"), B("应收款查询", "mmYs"), B("应付款查询", "mmYf"),
                 B("查出库明细", "mmSXCHDetail"), B("查利润", "mmSpLR"), B("查入库明细", "mmCKJHDetail")}),
    }));
    // The button with an empty entry opens pmTypes (see addButton).
    groups_.append(buildGroup({Section(QString(), {B("商品管理", "mmSpInfo"), B("往来单位资料", "mmCustom"),
                                                   B("职员资料", "mmEmp"), B("仓库设置", "mmCkInfo"),
                                                   B("类型设置", "")})}));
    // The button with an empty entry opens pmQuery.
    groups_.append(buildGroup({Section(QString(), {B("出库单管理", "mmSXCH"), B("入库单管理", "mmCKJH"),
                                                   B("查看库存", "mmViewStock"), B("入库明细", "mmCKJHDetail"),
                                                   B("出库明细", "mmSXCHDetail"), B("查询统计", "")})}));
    groups_.append(buildGroup({Section(QString(), {B("系统设置", "mmSysSet"), B("操作员", "mmOperMan"),
                                                   B("修改密码", "mmModPas"), B("清除数据", "mmClean"),
                                                   B("恢复数据", "mmRest"), B("备份数据", "mmBackup")})}));
    // Each group is reparented into its own page widget so placeGroups can move it freely;
    // buildGroup first parents it to the page itself.
    for (QWidget* group : groups_) {
        auto* content = new QWidget(UIPage);
        group->setParent(content);
        UIPage->addWidget(content);
    }
    buildReportList();

    // Tab changes drive the stack; the stack never drives the tabs.
    connect(navPage, &QTabBar::currentChanged, UIPage, &QStackedWidget::setCurrentIndex);
    const int start = main_window_rules::homeStartTab(iDefaultUI);
    // With start 0 the tab bar is already on 0 and emits no signal, so the stack is also set
    // directly.
    navPage->setCurrentIndex(start);
    UIPage->setCurrentIndex(start);
    applyHandCursor(this);
}

QString TfrmUI::noRightText() {
    return QStringLiteral("没有该功能的操作权限，请在系统管理-操作员选项分配操作权限。");
}

QString TfrmUI::noWarehouseRightText() {
    return QStringLiteral("没有该功能的操作功能，请在系统管理-操作员选项分配操作权限。");
}

// Lays out sections in a six-column grid: an optional bold title spanning all columns, then
// buttons row by row. Example: a title and 4 buttons use rows 0 and 1, and the next section starts
// at row 2; a section of exactly 6 buttons advances row both on wrap and at the section end, so it
// skips one empty row index.
QWidget* TfrmUI::buildGroup(const QList<QPair<QString, QList<ButtonSpec>>>& sections) {
    auto* group = new QWidget(this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    int row = 0;
    for (const auto& section : sections) {
        if (!section.first.isEmpty()) {
            auto* label = new QLabel(section.first, group);
            QFont bold = label->font();
            bold.setBold(true);
            bold.setPointSize(bold.pointSize() + 2);
            label->setFont(bold);
            grid->addWidget(label, row++, 0, 1, 6);
        }
        int column = 0;
        for (const ButtonSpec& spec : section.second) {
            grid->addWidget(addButton(group, spec), row, column);
            if (++column == 6) {
                column = 0;
                ++row;
            }
        }
        ++row;
    }
    group->adjustSize();
    return group;
}

// Creates a hover-coloured button, keeps it in buttons_ for button(), and picks its click action:
// a non-empty entry runs through actOn, an empty entry with the text "类型设置" opens pmTypes, and any
// other empty entry opens pmQuery.
QPushButton* TfrmUI::addButton(QWidget* parent, const ButtonSpec& spec) {
    auto* button = new QPushButton(spec.text, parent);
    button->setMinimumSize(120, 60);
    button->setStyleSheet(QStringLiteral("color: black;"));
    // eventFilter swaps the text colour on enter and leave.
    button->installEventFilter(this);
    button->setAutoDefault(false);
    buttons_.append(button);
    if (!spec.entry.isEmpty()) {
        button->setProperty(kEntryProperty, spec.entry);
        const QString entry = spec.entry;
        connect(button, &QPushButton::clicked, this, [this, entry] { actOn(entry); });
    } else if (spec.text == QLatin1String("类型设置")) {
        connect(button, &QPushButton::clicked, this, [this] { popupAtMouse(pmTypes); });
    } else {
        connect(button, &QPushButton::clicked, this, [this] { popupAtMouse(pmQuery); });
    }
    return button;
}

// The fixed pop-ups; each action stores its entry name and runs it through actOn, so the enabled
// check applies to pop-up items too. pmSalePeriod starts empty and is refilled on each click of
// rows 6 to 8.
void TfrmUI::buildPopups() {
    auto add = [this](QMenu* menu, const char* text, const char* entry) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        const QString name = QString::fromUtf8(entry);
        action->setProperty(kEntryProperty, name);
        connect(action, &QAction::triggered, this, [this, name] { actOn(name); });
    };
    pmTypes = new QMenu(this);
    pmTypes->setObjectName(QStringLiteral("pmTypes"));
    add(pmTypes, "商品颜色设置", "mmColor");
    add(pmTypes, "品牌名称设置", "mmPinPai");
    add(pmTypes, "计量单位设置", "mmDW");
    add(pmTypes, "规格型号设置", "mmSpKG");
    add(pmTypes, "结算方式设置", "mmMoneyType");
    add(pmTypes, "出库类型设置", "mmOutType");
    add(pmTypes, "入库类型设置", "mmInType");

    pmQuery = new QMenu(this);
    pmQuery->setObjectName(QStringLiteral("pmQuery"));
    add(pmQuery, "商品出入库明细表", "mmJXCDetail");
    add(pmQuery, "往来单位出入明细表", "mmInOutDetailByUnit");
    add(pmQuery, "商品进出存汇总表", "mmJXCSUM");
    pmQuery->addSeparator();
    add(pmQuery, "商品利润明细", "mmSpLR");
    add(pmQuery, "整张出库单利润", "mmBillLR");
    pmQuery->addSeparator();
    QMenu* related = pmQuery->addMenu(QStringLiteral("相关统计报表"));
    add(related, "入库单据明细表", "mmCKJHDetail");
    add(related, "出库单据明细表", "mmSXCHDetail");
    add(related, "应付款项统计", "mmYf");
    add(related, "应收款项统计", "mmYs");
    add(related, "入库单据统计", "mmCKCount");
    add(related, "出库单据统计", "mmXSCount");
    QMenu* day = related->addMenu(QStringLiteral("每日商品出库统计"));
    add(day, "按整单统计", "N2");
    add(day, "按商品统计", "N5");
    QMenu* month = related->addMenu(QStringLiteral("每月商品出库统计"));
    add(month, "按整单统计", "N6");
    add(month, "按商品统计", "N10");
    QMenu* year = related->addMenu(QStringLiteral("年终商品出库统计"));
    add(year, "按整单统计", "N13");
    add(year, "按商品统计", "N14");
    add(related, "按往来单位统计出库", "mmkhsum");
    add(related, "按经手人统计出库", "mmEmpSum");

    pmSalePeriod = new QMenu(this);
    pmSalePeriod->setObjectName(QStringLiteral("pmSalePeriod"));
}

// The report list lives on page 2 (the stock page) and starts hidden; placeGroups sizes it and
// shows it only when reportListVisible allows for the width.
void TfrmUI::buildReportList() {
    tvSXCH = new QListWidget(UIPage->widget(2));
    tvSXCH->setObjectName(QStringLiteral("tvSXCH"));
    for (const ReportRow& row : kReportRows) {
        auto* item = new QListWidgetItem(QString::fromUtf8(row.text), tvSXCH);
        item->setSizeHint(QSize(0, kReportRowHeight));
    }
    tvSXCH->setFixedWidth(220);
    tvSXCH->hide();
    connect(tvSXCH, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { reportRowClicked(tvSXCH->row(item)); });
}

// A name with no action in the main window is refused like a disabled one. The warehouse-settings
// entry gets its own refusal text.
void TfrmUI::actOn(const QString& entryName) {
    QAction* action = main_.menuAction(entryName);
    if (action && action->isEnabled()) {
        main_.runMenuEntry(entryName);
        return;
    }
    ShowError(entryName == QLatin1String("mmCkInfo") ? noWarehouseRightText() : noRightText());
}

// Rows out of range are ignored. Rows without a period run their entry. For rows 6 to 8 the row's
// own entry must be enabled before the pop-up appears; for example row 7 checks mmMonthSaleReport,
// then offers N6 and N10, each again checked by actOn when chosen.
void TfrmUI::reportRowClicked(int row) {
    if (row < 0 || row >= int(std::size(kReportRows))) return;
    const ReportRow& report = kReportRows[row];
    const QString entry = QString::fromUtf8(report.entry);
    if (!report.periodFirst) {
        actOn(entry);
        return;
    }
    QAction* parentEntry = main_.menuAction(entry);
    if (!parentEntry || !parentEntry->isEnabled()) {
        ShowError(noRightText());
        return;
    }
    // clear() drops the actions of the previous pop-up and their connections, so repeated clicks
    // do not pile up items.
    pmSalePeriod->clear();
    lastPeriodEntries = {QString::fromUtf8(report.periodFirst), QString::fromUtf8(report.periodSecond)};
    const QStringList texts = {QStringLiteral("按整单统计"), QStringLiteral("按商品统计")};
    for (int i = 0; i < 2; ++i) {
        QAction* action = pmSalePeriod->addAction(texts.at(i));
        const QString name = lastPeriodEntries.at(i);
        action->setProperty(kEntryProperty, name);
        connect(action, &QAction::triggered, this, [this, name] { actOn(name); });
    }
    popupAtMouse(pmSalePeriod);
}

// Linear search over buttons in build order; the first button with that exact text wins.
QPushButton* TfrmUI::button(const QString& text) const {
    for (QPushButton* b : buttons_)
        if (b->text() == text) return b;
    return nullptr;
}

void TfrmUI::popupAtMouse(QMenu* menu) { menu->popup(QCursor::pos()); }

// An empty reject also keeps QDialog::finished from firing, so TfrmMain never drops this page's
// tab through that path.
void TfrmUI::reject() {}

// Ignoring the close makes close() return false, so TfrmMain::askToClose leaves the home page open
// while closing all other pages.
void TfrmUI::closeEvent(QCloseEvent* event) { event->ignore(); }

void TfrmUI::resizeEvent(QResizeEvent* event) {
    TfrmBase::resizeEvent(event);
    placeGroups();
}

// Places the tab bar, stack, groups and report list by hand. Example: width 1000 and a 300-wide
// tab bar put the bar at x = 500 - 150 - 100 = 250. The stack fills the space below the bar, never
// with negative height.
void TfrmUI::placeGroups() {
    const int w = width();
    navPage->move(w / 2 - navPage->width() / 2 - 100, 10);
    const int top = navPage->y() + navPage->height();
    UIPage->setGeometry(0, top, w, std::max(0, height() - top));
    const bool showReports = main_window_rules::reportListVisible(w);
    for (int i = 0; i < groups_.size(); ++i) {
        QWidget* group = groups_.at(i);
        // A window narrower than a group keeps the group's left edge on screen.
        group->move(std::max(0, UIPage->width() / 2 - group->width() / 2 - 100), kGroupTop);
    }
    // The report list is as high as its rows, or the room below the tabs when that is less.
    QWidget* stockGroup = groups_.at(2);
    // Example: 16 rows give 400 plus twice the frame width; with 400 of page height the room is
    // 400 - 50 - 20 = 330, so the list is 330 high, but never below 100.
    const int listHeight = tvSXCH->count() * kReportRowHeight + 2 * tvSXCH->frameWidth();
    // The list sits 40 pixels right of the stock group, at the group's top.
    tvSXCH->setGeometry(stockGroup->x() + stockGroup->width() + 40, kGroupTop, tvSXCH->width(),
                        std::max(100, std::min(listHeight, UIPage->height() - kGroupTop - 20)));
    tvSXCH->setVisible(showReports);
}

// Only buttons are watched here; the event always continues to the base filter, so hover colouring
// never swallows it.
bool TfrmUI::eventFilter(QObject* watched, QEvent* event) {
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::Enter) b->setStyleSheet(QStringLiteral("color: red;"));
        else if (event->type() == QEvent::Leave) b->setStyleSheet(QStringLiteral("color: black;"));
    }
    return TfrmBase::eventFilter(watched, event);
}
