#pragma once

#include "masterdata/record_tree_list_page.h"

// The trading-partner list TfrmZlCustom ("往来单位资料管理"): the search panel, the category
// tree of ZlCustomClass and the paged list of ZLCUSTOM, stopped partners drawn grey.
class TfrmZlCustom : public TfrmRecordTreeList {
    Q_OBJECT
public:
    explicit TfrmZlCustom(Tdm& dm, QWidget* parent = nullptr);
};
