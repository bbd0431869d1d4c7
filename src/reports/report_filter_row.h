#pragma once

#include <QComboBox>
#include <QWidget>
#include <functional>
#include <optional>

#include "reports/rules/report_query.h"

class QCheckBox;
class Tdm;

// The box of a filter row: a combo box whose drop-down either lists its items (warehouses, a fixed
// list) or, for a picker, asks the row to open the picker instead of a list.
class ReportFilterBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    // True: the drop-down opens a picker (dropDownRequested) rather than the list.
    void setOpensPicker(bool on) { opensPicker_ = on; }
    void showPopup() override;

signals:
    // The drop-down was asked for: a picker opens now, or the list is refilled before it shows.
    void dropDownRequested();

private:
    bool opensPicker_ = false;
};

// One row of a report's left panel: a check box (the filter's key as object name) enabling its box
// (boxName), which a picker, a fixed list or typing fills. Every report page builds its filters from
// the definition with this one widget.
//
//   auto* row = new ReportFilterRow(filter, dm, panel);
//   row->setCaption(report::FilterCaption(filter, dm.fieldTitles().rows()));
//   if (auto value = row->value()) request.filters[filter.key] = *value;
class ReportFilterRow : public QWidget {
    Q_OBJECT
public:
    // What a picker answers: the text for the box, nullopt when nothing was chosen (the box keeps its
    // text). Tests replace the pickers through setChooser.
    using Chooser =
        std::function<std::optional<QString>(const report::ReportFilter& filter, QWidget* parent)>;

    ReportFilterRow(const report::ReportFilter& filter, Tdm& dm, QWidget* parent = nullptr);

    const report::ReportFilter& filter() const { return filter_; }
    QCheckBox* checkBox() const { return check_; }
    ReportFilterBox* box() const { return box_; }

    void setCaption(const QString& caption);
    void setChecked(bool checked);
    bool isChecked() const;
    // The box text as shown.
    QString text() const;
    void setText(const QString& text);
    // The value when the check box is ticked; nullopt otherwise.
    std::optional<report::FilterValue> value() const;

    // The pickers of every filter row from now on; an empty chooser restores the program's pickers.
    static void setChooser(Chooser chooser);

private:
    void dropDown();
    // The program's pickers: goods, employee, trading unit, type list, category.
    std::optional<QString> pick();

    report::ReportFilter filter_;
    Tdm& dm_;
    QCheckBox* check_;
    ReportFilterBox* box_;
};
