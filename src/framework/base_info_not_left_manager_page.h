#pragma once

#include "framework/base_info_manager_page.h"

// The master-data list without search panel and category tree (TfrmBaseBaseInfoNotLeftManager,
// the warehouses): "分类操作" is hidden.
class TfrmBaseBaseInfoNotLeftManager : public TfrmBaseBaseInfoManager {
    Q_OBJECT
public:
    explicit TfrmBaseBaseInfoNotLeftManager(Tdm& dm, QWidget* parent = nullptr);
};
