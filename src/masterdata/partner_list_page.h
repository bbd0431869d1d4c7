#pragma once

#include "framework/base_info_left_manager_page.h"
#include "masterdata/rules/partner_rules.h"

class QTreeWidget;
class Tdm;

// The trading-unit list TfrmZlCustom ("往来单位资料管理"): the search panel, the category tree
// of ZlCustomClass and the paged list of ZLCUSTOM, stopped units drawn grey.
class TfrmZlCustom : public TfrmBaseBaseInfoLeftManager {
    Q_OBJECT
public:
    explicit TfrmZlCustom(Tdm& dm, QWidget* parent = nullptr);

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
    PartnerListRules rules_;
};
