/*
 * Runs the operator rights page: a grid of operators and a check tree of the selected operator's
 * rights, with every rule left to UserManagerService. Showing the page reloads the shared operator
 * set, refills the grid and loads the rights of the set's current row. Clicking a row selects it
 * in the service and in the grid and reloads the tree. Each tree item stores its node index, so
 * rightsTree can copy the on-screen checks into a copy of tree_, the model last shown, before
 * saveRights. Closing empties the shared set and emits pageClosed if the close was accepted.
 */
#include "access/user_manager_page.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "access/operator_edit_page.h"
#include "access/rules/failure_text.h"
#include "access/rules/user_manager_service.h"
#include "core/prompter.h"
#include "data/dataset.h"

namespace {

// Item data role that stores each tree item's node index in tree_.
constexpr int kNodeRole = Qt::UserRole + 1;

QPushButton* toolButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // With autoDefault off, Enter on the page does not press whichever toolbar button has focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TfrmUserManager::TfrmUserManager(Tdm& dm, QWidget* parent)
    : TfrmBase(parent), dm_(dm), service_(std::make_unique<UserManagerService>(dm)) {
    setObjectName(QStringLiteral("frmUserManager"));
    setWindowTitle(QStringLiteral("操作员权限管理"));
    btnAdd = toolButton(this, QStringLiteral("btnAdd"), QStringLiteral("      新建      "));
    btnMod = toolButton(this, QStringLiteral("btnMod"), QStringLiteral("修改"));
    btnDel = toolButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"));
    btnRefresh = toolButton(this, QStringLiteral("btnRefresh"), QStringLiteral("刷新"));
    btnSave = toolButton(this, QStringLiteral("btnSave"), QStringLiteral("保存权限"));
    btnAll = toolButton(this, QStringLiteral("btnAll"), QStringLiteral("全选"));
    btnClear = toolButton(this, QStringLiteral("btnClear"), QStringLiteral("全清"));
    btnClose = toolButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));

    DBGrid = new QTableWidget(0, 4, this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setHorizontalHeaderLabels({QStringLiteral("操作员编码"), QStringLiteral("操作员名称"),
                                       QStringLiteral("状态"), QStringLiteral("描述说明")});
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setStretchLastSection(true);

    tvQX = new QTreeWidget(this);
    tvQX->setObjectName(QStringLiteral("tvQX"));
    tvQX->setHeaderHidden(true);
    rbExpand = new QRadioButton(QStringLiteral("全部展开"), this);
    rbExpand->setObjectName(QStringLiteral("rbExpand"));
    rbCollapse = new QRadioButton(QStringLiteral("全部收缩"), this);
    rbCollapse->setObjectName(QStringLiteral("rbCollapse"));

    auto* toolbar = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnMod, btnDel, btnRefresh, btnSave, btnAll, btnClear, btnClose}) toolbar->addWidget(b);
    toolbar->addStretch();
    auto* treeSide = new QWidget(this);
    auto* treeLayout = new QVBoxLayout(treeSide);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbExpand);
    radios->addWidget(rbCollapse);
    radios->addStretch();
    treeLayout->addLayout(radios);
    treeLayout->addWidget(tvQX);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(DBGrid);
    splitter->addWidget(treeSide);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(splitter);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmUserManager::btnAddClick);
    connect(btnMod, &QPushButton::clicked, this, &TfrmUserManager::btnModClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmUserManager::btnDelClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmUserManager::btnRefreshClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmUserManager::btnSaveClick);
    connect(btnAll, &QPushButton::clicked, this, &TfrmUserManager::btnAllClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmUserManager::btnClearClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // cellClicked comes only from mouse clicks, so moving through the grid with the keyboard
    // changes neither the service's row nor the tree.
    connect(DBGrid, &QTableWidget::cellClicked, this, [this](int row, int) { selectOperator(row); });
    connect(rbExpand, &QRadioButton::clicked, tvQX, &QTreeWidget::expandAll);
    connect(rbCollapse, &QRadioButton::clicked, tvQX, &QTreeWidget::collapseAll);
}

TfrmUserManager::~TfrmUserManager() = default;

void TfrmUserManager::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    reload();
}

void TfrmUserManager::closeEvent(QCloseEvent* event) {
    // The shared set is emptied before the base close runs, even if that close is then refused.
    service_->closeOperators();
    TfrmBase::closeEvent(event);
    if (event->isAccepted()) emit pageClosed(this);
}

void TfrmUserManager::reload() {
    try {
        // A load failure is reported, but the grid is still refilled from whatever the set holds.
        service_->reloadOperators();
    } catch (const std::exception& e) {
        ShowError(FailureText(e));
    }
    fillGrid();
    // The set's current row decides whose rights appear; with no valid row, selectedCode is empty
    // and the tree comes up empty.
    selectOperator(service_->operators().currentRow());
}

void TfrmUserManager::fillGrid() {
    const DataSet& set = service_->operators();
    DBGrid->setRowCount(set.rowCount());
    // Field order matches the four header labels, STATETEXT being the computed state column.
    static const char* const fields[] = {"USERCODE", "USERNAME", "STATETEXT", "USERNOTE"};
    for (int r = 0; r < set.rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            DBGrid->setItem(r, c, new QTableWidgetItem(set.value(r, QString::fromLatin1(fields[c])).toString().trimmed()));
}

void TfrmUserManager::selectOperator(int row) {
    // A row out of range, such as -1 from an empty set, skips the selection but still reloads the
    // tree of whatever the service has selected.
    if (row >= 0 && row < DBGrid->rowCount()) {
        service_->select(row);
        DBGrid->selectRow(row);
    }
    try {
        showRights(service_->loadRights(service_->selectedCode()));
    } catch (const std::exception& e) {
        // On failure the tree is emptied so the previous operator's checks do not stay on screen;
        // an empty tree also makes a later save write no rows.
        showRights(RightsTree());
        ShowError(FailureText(e));
    }
}

void TfrmUserManager::showRights(const RightsTree& tree) {
    tree_ = tree;
    tvQX->clear();
    QVector<QTreeWidgetItem*> items(tree.size(), nullptr);
    for (int index : tree.treeOrder()) {
        const RightsNode& node = tree.node(index);
        // Needs treeOrder to list each parent before its children, or items.at(node.parent) is
        // still null.
        auto* item = node.parent < 0 ? new QTreeWidgetItem(tvQX) : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.chName);
        // Each node is checked on its own: no tri-state, no cascading to parent or children.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, node.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(0, kNodeRole, index);
        items[index] = item;
    }
    // New items start collapsed, so the expand choice is applied again after each refill.
    if (rbExpand->isChecked()) tvQX->expandAll();
}

RightsTree TfrmUserManager::rightsTree() const {
    // Starting from tree_ keeps every node field except the check; each item writes its check back
    // by its stored index.
    RightsTree tree = tree_;
    for (QTreeWidgetItemIterator it(tvQX); *it; ++it)
        tree.setChecked((*it)->data(0, kNodeRole).toInt(), (*it)->checkState(0) == Qt::Checked);
    return tree;
}

void TfrmUserManager::setAllChecks(bool checked) {
    // Changes only the widget; tree_ and the database change only when the rights are saved.
    for (QTreeWidgetItemIterator it(tvQX); *it; ++it) (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmUserManager::runEditor(bool add) {
    TfrmEditUser editor(dm_, this);
    const int result = add ? editor.AddUser() : editor.EditUser(service_->selectedCode());
    // Only an accepted editor reloads; a cancelled one leaves the list as it was.
    if (result == QDialog::Accepted) reload();
}

void TfrmUserManager::btnAddClick() {
    if (service_->mayAdd()) runEditor(true);
}

void TfrmUserManager::btnModClick() {
    if (service_->mayEdit()) runEditor(false);
}

void TfrmUserManager::btnDelClick() {
    // The service has already removed the row from the set, so the grid is refilled from it and
    // the set's current row is selected without a database reload.
    if (service_->deleteSelected()) {
        fillGrid();
        selectOperator(service_->operators().currentRow());
    }
}

void TfrmUserManager::btnRefreshClick() { reload(); }

// saveRights runs its own checks, question and messages; its result is not needed here.
void TfrmUserManager::btnSaveClick() { service_->saveRights(rightsTree()); }

void TfrmUserManager::btnAllClick() {
    if (service_->mayCheckAll()) setAllChecks(true);
}

void TfrmUserManager::btnClearClick() {
    if (service_->mayClearAll()) setAllChecks(false);
}
