#pragma once

#include "framework/base_info_not_left_manager_page.h"
#include "masterdata/record_list_page.h"

// The warehouse list TfrmZlCkInfo ("仓库设置"): the paged list of ZLCKINFO without search panel.
class TfrmZlCkInfo : public RecordListPage<TfrmBaseBaseInfoNotLeftManager> {
    Q_OBJECT
public:
    explicit TfrmZlCkInfo(Tdm& dm, QWidget* parent = nullptr);
};
