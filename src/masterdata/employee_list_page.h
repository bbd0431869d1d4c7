#pragma once

#include "framework/base_info_left_manager_page.h"
#include "masterdata/rules/employee_rules.h"

class QTreeWidget;
class Tdm;

// The employee list TfrmZlEmployee ("员工资料管理"): the search panel, the department tree
// of ZlEmployeeClass and the paged list of ZLEMPLOYEE, employees who left drawn grey.
class TfrmZlEmployee : public TfrmBaseBaseInfoLeftManager {
    Q_OBJECT
public:
    explicit TfrmZlEmployee(Tdm& dm, QWidget* parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void RefreshRecord(const QString& where) override;
    // "导入": the spreadsheet import, then the list again.
    void PrintRecord() override;
    void ClassRecord() override;
    void LoadSearchFields() override;
    // "生成拼音简码".
    void RegenerateImCodes();
    // The tree, which loads the list; then titles and rights (the show steps).
    void LoadPage();

    QTreeWidget* tvClass;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void loadClasses();

    Tdm& dm_;
    EmployeeListRules rules_;
};
