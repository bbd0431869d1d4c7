/*
 * A dialog that lists the unit prices of earlier bills over a date range, reading them from the
 * data module's shared price query. Open stores the caller's SQL as that query's source and keeps
 * the condition in sWhere, then QueryClick combines rows.sql(), sWhere and the two dates through
 * goods_picker_query and reopens the query. SelectClick copies SPPRICE of the current row into
 * FstrPrice, empties the shared query and accepts the dialog. Open has to run first, because
 * QueryClick takes its SQL back from the query.
 */
#include "masterdata/price_query_page.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/date_utils.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/data_grid.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "masterdata/rules/goods_picker_query.h"

namespace {

QDateEdit* makeDate(QWidget* parent, const char* name, const QDate& date) {
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

}  // namespace

TfrmQueryPrice::TfrmQueryPrice(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmQueryPrice"));
    setWindowTitle(QStringLiteral("近期价格比较"));
    resize(560, 420);
    const QDate today = QDate::currentDate();
    // The range starts on the 1st of this month. For a 30-day month, the 1st plus one month is the
    // 1st of the next month, and one day less gives the 30th, the last day of this month.
    const QDate first(today.year(), today.month(), 1);

    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("从"), this));
    dt1 = makeDate(this, "dt1", first);
    bar->addWidget(dt1);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    dt2 = makeDate(this, "dt2", first.addMonths(1).addDays(-1));
    bar->addWidget(dt2);
    btnQuery = new QPushButton(QStringLiteral("查询"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnSelect = new QPushButton(QStringLiteral("选择价格"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    // With auto-default off, neither button becomes the dialog's default when it gets focus.
    for (QPushButton* b : {btnQuery, btnSelect}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    page->addLayout(bar);

    gdGrid = new DataGrid(this);
    gdGrid->setObjectName(QStringLiteral("gdGrid"));
    const char* const fields[][2] = {{"BILLCODE", "单据编号"}, {"DDATE", "业务日期"}, {"BILLMAN", "经手人"}, {"SPPRICE", "单价"}};
    QVector<GridColumn> columns;
    for (const auto& f : fields) {
        GridColumn c;
        c.field = QString::fromLatin1(f[0]);
        c.title = QString::fromUtf8(f[1]);
        c.width = 120;
        columns.append(c);
    }
    // The grid shows the shared query directly, so each reopen needs only a refresh.
    gdGrid->setDataSet(&data());
    gdGrid->setColumns(columns);
    page->addWidget(gdGrid, 1);

    connect(btnQuery, &QPushButton::clicked, this, &TfrmQueryPrice::QueryClick);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmQueryPrice::SelectClick);
    connect(gdGrid, &DataGrid::rowDoubleClicked, this, [this] { SelectClick(); });
}

DataSet& TfrmQueryPrice::data() const { return dm_.sharedQuery(goods_picker_query::SharedPriceName()); }

void TfrmQueryPrice::Open(const QString& sql, const QString& where) {
    sWhere = where;
    data().setSource(sql);
    QueryClick();
}

void TfrmQueryPrice::QueryClick() {
    DataSet& rows = data();
    const QString sql = goods_picker_query::PriceSql(rows.sql(), sWhere);
    // If opening fails, the error text is shown and the grid is not refreshed.
    try {
        dm_.open(rows, sql, goods_picker_query::PriceParams(dt1->date(), dt2->date()));
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return;
    }
    // The caller's SQL may not select SPPRICE. When it does, the column takes the session's price
    // display format.
    if (rows.hasColumn(QStringLiteral("SPPRICE"))) rows.setDisplayFormat(QStringLiteral("SPPRICE"), dm_.session().PriceSet);
    gdGrid->refresh();
}

void TfrmQueryPrice::SelectClick() {
    DataSet& rows = data();
    if (!HasRecords(rows)) {
        ShowInfo(QStringLiteral("没有数据可选择。"));
        return;
    }
    // With no current grid row, the first row is used.
    const int current = gdGrid->currentDataRow() >= 0 ? gdGrid->currentDataRow() : 0;
    const QVariant price = rows.value(current, QStringLiteral("SPPRICE"));
    // A missing price gives "0", so FstrPrice is never left empty once a row is chosen.
    FstrPrice = price.isValid() ? price.value<Decimal>().toTrimmedString() : QStringLiteral("0");
    // Assigning an empty DataSet clears the data module's shared query, so the next use starts
    // without these rows.
    rows = DataSet();
    gdGrid->refresh();
    accept();
}
