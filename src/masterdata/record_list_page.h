#pragma once

#include <functional>
#include <memory>

#include "access/rights_enforcement.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "framework/data_grid.h"
#include "framework/rules/dataset_state.h"
#include "framework/rules/error_text.h"
#include "framework/rules/grid_column.h"
#include "masterdata/record_edit_page.h"
#include "masterdata/rules/record_list_rules.h"

// How a master-data list page shows its records.
struct RecordListSpec {
    const RecordDescription* record = nullptr;
    QString objectName;   // "frmZlCustom"
    QString caption;      // "往来单位资料管理"
    QString sharedQuery;  // the data module's list query, "fdZlCustom"
    QString module;       // rights module and main-menu entry, "mmCustom"
    QVector<GridColumn> columns;
    // The record's input page, not yet shown.
    std::function<std::unique_ptr<TfrmRecordEdit>(Tdm&, QWidget*)> editPage;
};

// The list page of a kind of master row over one of the list bases (with or without search panel
// and tree): the paged list of the record's table, stopped rows drawn grey, add and edit through
// the record's input page, delete through RecordListRules.
template <class Base>
class RecordListPage : public Base {
public:
    RecordListPage(Tdm& dm, RecordListSpec spec, QWidget* parent)
        : Base(dm, parent), spec_(std::move(spec)), rules_(dm, *spec_.record) {
        this->setObjectName(spec_.objectName);
        this->setWindowTitle(spec_.caption);
        this->setStoppedStateField(spec_.record->stateColumn);
        this->DBGrid->setColumns(spec_.columns);
    }

    void AddRecord() override {
        try {
            const auto page = spec_.editPage(this->dm(), this);
            page->ApplyColumnCaptions(this->DBGrid->columnTitles());
            page->AddRecord();
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
        }
        RefreshRecord(currentWhere());
    }

    void EditRecord() override {
        if (!HasRecords(this->mainData())) {
            ShowWarning(spec_.record->noEditWarning);
            return;
        }
        const QString key = this->mainData().value(spec_.record->keyColumn).toString();
        try {
            const auto page = spec_.editPage(this->dm(), this);
            page->ApplyColumnCaptions(this->DBGrid->columnTitles());
            page->EditRecord(key);
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("打开窗体失败。") + ErrorText(e));
            return;
        }
        RefreshRecord(currentWhere());
    }

    void DelRecord() override {
        if (!rules_.DeleteCurrent(this->mainData())) return;
        this->mainData().removeRow(this->mainData().currentRow());
        this->MainDataChanged();
    }

    void RefreshRecord(const QString& where) override {
        this->ensureCreated();
        this->OpenMainData(RecordListRules::ListSql(*spec_.record, where));
    }

    // The show steps: the list, the titles, the rights.
    virtual void LoadPage() {
        RefreshRecord(QString());
        applyTitlesAndRights();
    }

protected:
    void FormCreate() override {
        this->setMainDataSet(&this->dm().sharedQuery(spec_.sharedQuery));
        Base::FormCreate();
    }
    void FormShow() override { LoadPage(); }

    // The condition the list is loaded with again after an add or an edit.
    virtual QString currentWhere() const { return QString(); }

    void applyTitlesAndRights() {
        this->DBGrid->setColumnTitles(
            this->dm().GetFieldTitles(QStringLiteral("FTABLENAME='%1'").arg(spec_.record->table)));
        ModuleIfTrue(this->dm(), spec_.module, this);
    }

    const RecordListSpec& spec() const { return spec_; }
    RecordListRules& rules() { return rules_; }

private:
    RecordListSpec spec_;
    RecordListRules rules_;
};
