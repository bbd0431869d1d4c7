#pragma once

#include "framework/query_manager_page.h"

// The report base without a left panel (TfrmBaseQueryNotLeftManager, the stock view).
class TfrmBaseQueryNotLeftManager : public TfrmBaseQueryManager {
    Q_OBJECT
public:
    explicit TfrmBaseQueryNotLeftManager(Tdm& dm, QWidget* parent = nullptr)
        : TfrmBaseQueryManager(dm, parent) {}
};
