#pragma once

#include "framework/base_info_not_left_manager_page.h"
#include "masterdata/rules/warehouse_rules.h"

class Tdm;

// The warehouse list TfrmZlCkInfo ("仓库设置"): the paged list of ZLCKINFO without search panel.
class TfrmZlCkInfo : public TfrmBaseBaseInfoNotLeftManager {
    Q_OBJECT
public:
    explicit TfrmZlCkInfo(Tdm& dm, QWidget* parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void RefreshRecord(const QString& where) override;
    // The show steps: the list, the titles, the rights.
    void LoadPage();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    Tdm& dm_;
    WarehouseListRules rules_;
};
