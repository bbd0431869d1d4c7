#pragma once

#include "framework/query_manager_page.h"

// The report base without a left panel (TfrmBaseQueryNotLeftManager, the stock view).
class TfrmBaseQueryNotLeftManager : public TfrmBaseQueryManager {
    Q_OBJECT
public:
    explicit TfrmBaseQueryNotLeftManager(QWidget* parent = nullptr) : TfrmBaseQueryManager(parent) {}
};
