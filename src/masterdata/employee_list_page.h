#pragma once

#include "masterdata/record_tree_list_page.h"

// The employee list TfrmZlEmployee ("员工资料管理"): the search panel, the department tree
// of ZlEmployeeClass and the paged list of ZLEMPLOYEE, employees who left drawn grey.
class TfrmZlEmployee : public TfrmRecordTreeList {
    Q_OBJECT
public:
    explicit TfrmZlEmployee(Tdm& dm, QWidget* parent = nullptr);
};
