#pragma once

#include <QDate>

#include "data/dataset.h"
#include "framework/data_manager_page.h"
#include "framework/rules/search_condition.h"

class BillSearchPanel;

// The bill-list base with the left search panel (TfrmBaseDataLeftManager): year, month, date
// range, bill state and field search, and a detail grid DBGridDetail over the page's own line
// query fdQuery. Every search runs the page's SearchRecord with the values of FSearchObj under
// the wait panel; the first one runs when the page is created (current month, all bills).
class TfrmBaseDataLeftManager : public TfrmBaseDataManager {
    Q_OBJECT
public:
    explicit TfrmBaseDataLeftManager(Tdm& dm, QWidget* parent = nullptr);

    void RestoreGridLayouts() override;

    // Slot 10: fills the search-field box with AddSearchField; runs at every drop-down.
    virtual void FillComboBoxField() {}
    // Slot 11: loads the list for the search. The page builds its condition with the helpers of
    // bill_search (dates checked, field only from searchFields(), values quoted).
    virtual void SearchRecord([[maybe_unused]] const QString& ABeginDate,
                              [[maybe_unused]] const QString& AEndDate,
                              [[maybe_unused]] const QString& AFieldName,
                              [[maybe_unused]] const QString& AFieldValue, [[maybe_unused]] bool ALike,
                              [[maybe_unused]] TBillState ABs) {}

    void AddSearchField(const QString& enName, const QString& chName);
    // The fields the box offers now (the page's own list).
    const SearchFieldList& searchFields() const;

    // The left panel's commands.
    void YearClick(const QString& item);
    void MonthClick(const QString& item);
    void StateClick(TBillState state);
    void SearchClick();
    // SearchRecord with FSearchObj, back on page 1, under the wait panel and busy cursor.
    void RunSearch();

    // The day searches count from (the data module's clock).
    QDate today() const;

    TSearchObj FSearchObj;
    DataSet fdQuery;
    BillSearchPanel* pgLeft;
    DataGrid* DBGridDetail;

protected:
    void FormCreate() override;
    void FormClose() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRange(const QString& begin, const QString& end);
    // The splitter may offer the search panel more room than the panel takes; the grids get it.
    void fitSearchPanel();
};
