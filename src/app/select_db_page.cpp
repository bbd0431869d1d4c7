/*
 * The account-set page is a thin view over AccountSetRegistry: a four-column grid beside a column
 * of buttons, each forwarding to one registry call. Start-up calls FormCreate, which hides the
 * management buttons when the registry forbids them, opens the registry and loads the list
 * whatever the outcome. Creating or deleting a set reloads the registry list and refills the grid,
 * which then selects its first row. Entering a set accepts the dialog, and closing without a login
 * closes the registry.
 */
#include "app/select_db_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/add_db_dialog.h"
#include "core/date_utils.h"
#include "core/session_state.h"
#include "data/account_set_registry.h"
#include "settings/connection_kind_dialog.h"
#include "settings/net_config_dialog.h"
#include "settings/yun_config_dialog.h"

namespace {

// Every button gets the same minimum height, carries its hint as a tooltip and is named from the
// given Latin-1 name.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setMinimumHeight(32);
    return button;
}

}  // namespace

TfrmSelectDB::TfrmSelectDB(AccountSetRegistry& registry, SessionState& session, QWidget* parent)
    : TfrmBase(parent), registry_(registry), session_(session) {
    setObjectName(QStringLiteral("frmSelectDB"));
    setWindowTitle(QStringLiteral("账套文件管理"));
    resize(620, 360);
    // Enter enters the selected account set (btnIn is the default button).
    setEnterMovesFocus(false);

    auto* layout = new QHBoxLayout(this);
    DBGrid = new QTableWidget(0, ColumnCount, this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setHorizontalHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("账套名称"), QStringLiteral("建立时间"), QStringLiteral("账套说明")});
    // The ID column stays in the grid but hidden, so each row keeps the registry id without
    // showing it.
    DBGrid->setColumnHidden(ColId, true);
    DBGrid->setColumnWidth(ColName, 100);
    DBGrid->setColumnWidth(ColDate, 110);
    DBGrid->setColumnWidth(ColNote, 230);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid, 1);

    auto* buttons = new QVBoxLayout;
    btnIn = makeButton(this, "btnIn", QStringLiteral("登陆账套"), QStringLiteral("进入当前表格中选中的账套文件数据"));
    btnNew = makeButton(this, "btnNew", QStringLiteral("建立账套"), QStringLiteral("建立一个新的没有数据的账套账本"));
    btnDel = makeButton(this, "btnDel", QStringLiteral("删除账套"),
                        QStringLiteral("删除表格中选中的账套数据，注：删除后不可恢复，即整个账套里的数据都没有了！"));
    btnMod = makeButton(this, "btnMod", QStringLiteral("账套密码"),
                        QStringLiteral("修改账套文件的保护密码，此密码只要针对【删除选中账套】这个功能，并不是操作员的登陆密码！"));
    for (QPushButton* b : {btnIn, btnNew, btnDel, btnMod}) buttons->addWidget(b);
    btnIn->setDefault(true);
    buttons->addStretch(1);
    btnNetSet = makeButton(this, "btnNetSet", QStringLiteral("网络设置"),
                           QStringLiteral("设置本机使用单机版、网络版还是云端服务器，以及服务器的地址，下次启动时生效"));
    buttons->addWidget(btnNetSet);
    layout->addLayout(buttons);

    connect(btnIn, &QPushButton::clicked, this, &TfrmSelectDB::btnInClick);
    connect(btnNew, &QPushButton::clicked, this, &TfrmSelectDB::btnNewClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmSelectDB::btnDelClick);
    connect(btnMod, &QPushButton::clicked, this, &TfrmSelectDB::btnModClick);
    connect(btnNetSet, &QPushButton::clicked, this, &TfrmSelectDB::btnNetSetClick);
    // Double-clicking a cell enters the set of the selected row. btnInClick reads the selection,
    // which the click has just set to that whole row.
    connect(DBGrid, &QTableWidget::cellDoubleClicked, this, [this] { btnInClick(); });
}

bool TfrmSelectDB::FormCreate() {
    // Account sets on a server are managed there, not from this page.
    const bool manage = registry_.managementAllowed();
    // Visibility is set before the registry is opened, so the buttons stay hidden even when
    // opening fails.
    for (QPushButton* b : {btnNew, btnDel, btnMod}) b->setVisible(manage);

    bool goOn = true;
    // UnknownKind returns at once without loading the list. Every Failed case shows what it must,
    // still falls through to LoadMultiDB and then returns false.
    switch (registry_.open()) {
    case AccountSetRegistry::OpenResult::Opened: break;
    case AccountSetRegistry::OpenResult::UnknownKind: return false;
    case AccountSetRegistry::OpenResult::Failed: goOn = false; break;
    case AccountSetRegistry::OpenResult::FailedShowNetConfig:
        // The settings dialog runs modally before the list is read.
        showServerSettings(false);
        goOn = false;
        break;
    case AccountSetRegistry::OpenResult::FailedShowYunConfig:
        showServerSettings(true);
        goOn = false;
        break;
    }
    // The list is read also after a failed connection, and reports its own failure.
    LoadMultiDB();
    return goOn;
}

void TfrmSelectDB::showServerSettings(bool cloud) {
    if (cloud) {
        // Each dialog gets the session's sysSetPath and runs modally; its result is not used.
        TfrmYunConfig dialog(session_.sysSetPath(), this);
        dialog.exec();
    } else {
        TfrmNetConfig dialog(session_.sysSetPath(), this);
        dialog.exec();
    }
}

bool TfrmSelectDB::LoadMultiDB() {
    const bool ok = registry_.LoadMultiDB();
    // The grid is refilled whatever the outcome, from whatever the registry then holds.
    fillGrid();
    return ok;
}

void TfrmSelectDB::fillGrid() {
    DBGrid->clearContents();
    // A registry whose list is not open gives zero rows, which empties the grid.
    const int rows = registry_.isListOpen() ? registry_.rowCount() : 0;
    DBGrid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const AccountSetEntry e = registry_.entry(row);
        // The order here must match the Column enum (ColId, ColName, ColDate, ColNote). The id is
        // turned into text and the date goes through DateText.
        const QString texts[ColumnCount] = {QString::number(e.id), e.name, DateText(e.date), e.note};
        for (int col = 0; col < ColumnCount; ++col) DBGrid->setItem(row, col, new QTableWidgetItem(texts[col]));
    }
    // Selecting row 0 after each fill gives Enter and the login button a target whenever the list
    // is not empty.
    if (rows > 0) selectRow(0);
}

bool TfrmSelectDB::CanLogin() const { return registry_.canLogin(); }

int TfrmSelectDB::selectedRow() const {
    const auto selected = DBGrid->selectionModel()->selectedRows();
    // With single selection of whole rows, at most one row is selected, and first() is that row.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TfrmSelectDB::selectRow(int row) {
    // Out-of-range rows, -1 included, clear the selection instead, so selectedRow() then returns
    // -1.
    if (row < 0 || row >= DBGrid->rowCount()) {
        DBGrid->clearSelection();
        return;
    }
    DBGrid->selectRow(row);
    // Making a name cell current keeps the current cell in a visible column, since ColId is
    // hidden.
    DBGrid->setCurrentCell(row, ColName);
}

void TfrmSelectDB::btnInClick() {
    // The registry checks the row, -1 included, and shows its own messages; the dialog closes only
    // when entering succeeds.
    if (registry_.enter(selectedRow())) accept();
}

void TfrmSelectDB::btnNewClick() {
    TfrmAddDB dialog(registry_, this);
    dialog.exec();
    // The list is reloaded whether or not a set was added, since the dialog's result is not
    // checked.
    LoadMultiDB();
}

void TfrmSelectDB::btnDelClick() {
    // Only a successful delete reloads the list.
    if (registry_.deleteAccountSet(selectedRow())) LoadMultiDB();
}

// No reload follows, because changing a password leaves the list as it is.
void TfrmSelectDB::btnModClick() { registry_.changePassword(selectedRow()); }

void TfrmSelectDB::btnNetSetClick() {
    TfrmConnectionKind dialog(session_.sysSetPath(), this);
    // Nothing is reloaded after this dialog: as the button's tooltip says, the setting it edits
    // takes effect at the next start.
    dialog.exec();
}

void TfrmSelectDB::done(int result) {
    // Closed without a choice: the registry connection is not needed any more.
    if (!registry_.canLogin()) registry_.close();
    TfrmBase::done(result);
}
