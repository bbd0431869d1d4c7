/*
 * Builds the bill-list page with a left search panel and a detail grid, and turns each panel
 * command into a new search. Year, month, state and search-button clicks update FSearchObj, show
 * the chosen dates in the panel's date boxes and call RunSearch. RunSearch returns to page 1 and
 * runs the page's SearchRecord under a busy scope, turning a std::exception into an error message.
 * FormCreate sets the current-month range and selects the matching year and month items before the
 * first search. The detail grid's layout is restored and saved under the page name plus "_2".
 */
#include "framework/data_left_manager_page.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

#include "core/date_utils.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/busy_scope.h"
#include "framework/data_grid.h"
#include "framework/rules/date_ranges.h"
#include "framework/rules/error_text.h"
#include "framework/rules/row_colors.h"
#include "framework/search_field_box.h"
#include "framework/search_panel.h"

TfrmBaseDataLeftManager::TfrmBaseDataLeftManager(Tdm& dm, QWidget* parent) : TfrmBaseDataManager(dm, parent) {
    // The panel goes in at splitter index 0, in front of the grid area; stretch 0 against 1 hands
    // any extra width to the grids, not the panel.
    pgLeft = new BillSearchPanel(this);
    bodySplitter()->insertWidget(0, pgLeft);
    bodySplitter()->setStretchFactor(0, 0);
    bodySplitter()->setStretchFactor(1, 1);

    // Added to the grid splitter after DBGridMain, so it sits below the main grid; the 3:2 stretch
    // splits the height between the two grids.
    DBGridDetail = new DataGrid(gridSplitter());
    DBGridDetail->setObjectName(QStringLiteral("DBGridDetail"));
    DBGridDetail->setDataSet(&fdQuery);
    gridSplitter()->setStretchFactor(0, 3);
    gridSplitter()->setStretchFactor(1, 2);

    // Main-grid rows get their text colour from row_colors::Unapproved for each data-set row.
    DBGridMain->setRowTextColor([](const DataSet& set, int row) { return row_colors::Unapproved(set, row); });

    connect(pgLeft->cbbField, &SearchFieldBox::refillRequested, this, [this] {
        // The box asks for a refill at each drop-down; clearing first keeps the AddSearchField
        // calls of FillComboBoxField from adding onto the previous list.
        pgLeft->cbbField->clearFields();
        try {
            FillComboBoxField();
        } catch (...) {
            // A field list that cannot be filled leaves the box as far as it came.
        }
    });
    connect(pgLeft->btnSearch, &QPushButton::clicked, this, &TfrmBaseDataLeftManager::SearchClick);
    connect(pgLeft->lsbYear, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { YearClick(item->text()); });
    connect(pgLeft->lsbMonth, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { MonthClick(item->text()); });
    // rbSH searches bsComfir bills, rbUnSH bsCancel bills and rbAll bsAll, each running at once.
    connect(pgLeft->rbSH, &QRadioButton::clicked, this, [this] { StateClick(TBillState::bsComfir); });
    connect(pgLeft->rbUnSH, &QRadioButton::clicked, this, [this] { StateClick(TBillState::bsCancel); });
    connect(pgLeft->rbAll, &QRadioButton::clicked, this, [this] { StateClick(TBillState::bsAll); });
}

void TfrmBaseDataLeftManager::showEvent(QShowEvent* event) {
    TfrmBaseDataManager::showEvent(event);
    fitSearchPanel();
}

void TfrmBaseDataLeftManager::resizeEvent(QResizeEvent* event) {
    TfrmBaseDataManager::resizeEvent(event);
    fitSearchPanel();
}

// The panel is only ever narrowed, never widened. Example: sizes {300, 900} with a maximum of 200
// become {200, 1000}, so the total width is unchanged.
void TfrmBaseDataLeftManager::fitSearchPanel() {
    const QList<int> sizes = bodySplitter()->sizes();
    const int panel = pgLeft->maximumWidth();
    // Fewer than two splitter parts, or a panel already at or under its maximum width, leaves the
    // sizes alone.
    if (sizes.size() < 2 || sizes.at(0) <= panel) return;
    bodySplitter()->setSizes({panel, sizes.at(1) + sizes.at(0) - panel});
}

QDate TfrmBaseDataLeftManager::today() const {
    return dm().now().date();
}

void TfrmBaseDataLeftManager::AddSearchField(const QString& enName, const QString& chName) {
    pgLeft->cbbField->addField(enName, chName);
}

const SearchFieldList& TfrmBaseDataLeftManager::searchFields() const { return pgLeft->cbbField->fields(); }

void TfrmBaseDataLeftManager::FormCreate() {
    TfrmBaseDataManager::FormCreate();
    DBGridDetail->setFontSize(dm().session().FontSize);

    // The range comes from the data module's clock, not the local machine's.
    const QDate day = today();
    FSearchObj = TSearchObj::ForCurrentMonth(day);
    showRange(FSearchObj.FBeginDate, FSearchObj.FEndDate);
    // A list without an exactly matching item keeps its current selection.
    const auto select = [](QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        if (!found.isEmpty()) list->setCurrentItem(found.first());
    };
    select(pgLeft->lsbYear, date_ranges::CurrentYearItem());
    select(pgLeft->lsbMonth, date_ranges::CurrentMonthItem(day));
    // The first search runs here, once, when the page is created.
    RunSearch();
}

void TfrmBaseDataLeftManager::RestoreGridLayouts() {
    TfrmBaseDataManager::RestoreGridLayouts();
    // The "_2" name is the one FormClose saves under, so the detail grid gets its own stored
    // layout.
    DBGridDetail->restoreLayout(dm(), pageName() + QStringLiteral("_2"));
}

void TfrmBaseDataLeftManager::FormClose() {
    // The detail layout is saved before the base close runs.
    DBGridDetail->saveLayout(dm(), pageName() + QStringLiteral("_2"));
    TfrmBaseDataManager::FormClose();
}

void TfrmBaseDataLeftManager::showRange(const QString& begin, const QString& end) {
    pgLeft->dt1->setDate(ParseDate(begin));
    pgLeft->dt2->setDate(ParseDate(end));
}

void TfrmBaseDataLeftManager::RunSearch() {
    // ResetPage runs before the busy scope, and the scope's lifetime covers the whole SearchRecord
    // call.
    ResetPage();
    BusyScope busy;
    try {
        SearchRecord(FSearchObj.FBeginDate, FSearchObj.FEndDate, FSearchObj.FFieldName,
                     FSearchObj.FFieldValue, FSearchObj.FLike, FSearchObj.FBs);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

void TfrmBaseDataLeftManager::YearClick(const QString& item) {
    // An empty result leaves FSearchObj, the date boxes and the list unchanged, and no search
    // runs. The range is worked out from the item text, today and the current begin date.
    const auto range = date_ranges::YearItemRange(item, today(), ParseDate(FSearchObj.FBeginDate));
    if (!range) return;
    FSearchObj.FBeginDate = range->beginText();
    FSearchObj.FEndDate = range->endText();
    showRange(FSearchObj.FBeginDate, FSearchObj.FEndDate);
    RunSearch();
}

void TfrmBaseDataLeftManager::MonthClick(const QString& item) {
    // As with years, an empty range changes nothing; the month range is based on the current begin
    // date.
    const auto range = date_ranges::MonthItemRange(item, ParseDate(FSearchObj.FBeginDate));
    if (!range) return;
    FSearchObj.FBeginDate = range->beginText();
    FSearchObj.FEndDate = range->endText();
    showRange(FSearchObj.FBeginDate, FSearchObj.FEndDate);
    RunSearch();
}

void TfrmBaseDataLeftManager::StateClick(TBillState state) {
    FSearchObj.FBs = state;
    RunSearch();
}

void TfrmBaseDataLeftManager::SearchClick() {
    // The dates are read from the boxes here, so dates typed by hand take effect only through the
    // search button.
    FSearchObj.FBeginDate = DateText(pgLeft->dt1->date());
    FSearchObj.FEndDate = DateText(pgLeft->dt2->date());
    // A box showing no field searches no field (never one chosen before and no longer shown).
    const TFieldObj* field = pgLeft->cbbField->currentField();
    FSearchObj.FFieldName =
        field && !pgLeft->cbbField->currentText().trimmed().isEmpty() ? field->FEnName.trimmed() : QString();
    FSearchObj.FFieldValue = pgLeft->edtKey->text().trimmed();
    // The value is inverted: a checked cbxLike sets FLike to false.
    FSearchObj.FLike = !pgLeft->cbxLike->isChecked();
    RunSearch();
}
