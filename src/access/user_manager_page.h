#pragma once

#include <memory>

#include "access/rules/rights_tree.h"
#include "framework/base_window.h"

class QPushButton;
class QRadioButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Tdm;
class UserManagerService;

// The rights manager page "操作员权限管理" (a tab of the main window, menu item mmOperMan): the
// operator grid and the check tree of the selected operator's rights. The rules and their checks
// live in UserManagerService; editing an operator opens TfrmEditUser.
class TfrmUserManager : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmUserManager(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmUserManager() override;

    // Reloads the operator list and the rights of the current operator.
    void reload();
    // Loads the rights of the operator in grid row `row`.
    void selectOperator(int row);

    // The commands of the toolbar.
    void btnAddClick();
    void btnModClick();
    void btnDelClick();
    void btnRefreshClick();
    void btnSaveClick();
    void btnAllClick();
    void btnClearClick();

    // The tree as the rights model (checks as the operator set them).
    RightsTree rightsTree() const;
    UserManagerService& service() { return *service_; }

    QPushButton* btnAdd = nullptr;
    QPushButton* btnMod = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnAll = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnClose = nullptr;
    QTableWidget* DBGrid = nullptr;
    QTreeWidget* tvQX = nullptr;
    QRadioButton* rbExpand = nullptr;
    QRadioButton* rbCollapse = nullptr;

signals:
    // The page closed; the main window removes its tab.
    void pageClosed(QWidget* page);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillGrid();
    void showRights(const RightsTree& tree);
    void setAllChecks(bool checked);
    // Opens an editor for an add or an edit and reloads the list after a save.
    void runEditor(bool add);

    Tdm& dm_;
    std::unique_ptr<UserManagerService> service_;
    RightsTree tree_;
};
