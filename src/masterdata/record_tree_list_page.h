#pragma once

#include "framework/base_info_left_manager_page.h"
#include "masterdata/record_list_page.h"

class QTreeWidget;

// A search field of a master-data list: its display name comes from SYSFIELDINFO for the
// record's table, the fallback when none is stored; a fixed name is shown as it is.
struct SearchField {
    QString column;  // "CusCode"
    QString name;    // "编码"
    bool fixed = false;
};

// What a list page with search panel and category tree adds to RecordListSpec.
struct RecordTreeListSpec : RecordListSpec {
    QString treeTip;  // hint of the tree; empty: none
    QVector<SearchField> searchFields;
    // "导入": the record's spreadsheet import, shown modally.
    std::function<void(Tdm&, QWidget*)> runImport;
};

// The list page of trading partners and employees: the search panel, the category tree of the
// record's class table and the paged list. "分类操作" runs the category manager, "导入" the
// spreadsheet import, "更多" adds "生成拼音简码".
class TfrmRecordTreeList : public RecordListPage<TfrmBaseBaseInfoLeftManager> {
    Q_OBJECT
public:
    TfrmRecordTreeList(Tdm& dm, RecordTreeListSpec spec, QWidget* parent = nullptr);

    // "导入": the spreadsheet import, then the list again.
    void PrintRecord() override;
    void ClassRecord() override;
    void LoadSearchFields() override;
    // "生成拼音简码".
    void RegenerateImCodes();
    // The tree, which loads the list; then titles and rights (the show steps).
    void LoadPage() override;

    QTreeWidget* tvClass;

protected:
    QString currentWhere() const override;

private:
    void loadClasses();

    QVector<SearchField> searchFields_;
    std::function<void(Tdm&, QWidget*)> runImport_;
};
