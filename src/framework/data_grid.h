#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QTableView>

#include "data/grid_layout.h"
#include "framework/dataset_table_model.h"

class DataSet;
class GridFooter;
class Tdm;

// The read-only data grid of the list and report pages: a view over a DataSet with its display
// formats, whole-row selection, tinted alternate rows, a footer row of sums, click-to-sort of the
// loaded rows, movable and resizable columns, the empty text "暂无数据显示", an optional check box
// per row for marking several rows, a find box (Ctrl+F) and the stored layout per page.
//
// The data set stays the page's (or the data module's); after loading it the page calls refresh().
class DataGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;
    static constexpr int kDefaultWidth = 100;
    static constexpr int kMarkColumnWidth = 24;
    static QString EmptyText();

    explicit DataGrid(QWidget* parent = nullptr);

    DataSetTableModel* dataModel() const { return model_; }

    void setDataSet(DataSet* set);
    DataSet* dataSet() const { return model_->dataSet(); }
    // True when the data set has been opened (it has columns).
    bool isDataOpen() const;
    // True when the data set is open and holds at least one row.
    bool hasRows() const;

    // The page's columns in their initial order; none: one column per data-set field.
    void setColumns(const QVector<GridColumn>& columns);
    // Titles by field name (field display names); they stay across reloads.
    void setColumnTitles(const QMap<QString, QString>& fieldToTitle);
    QString columnTitle(const QString& field) const;
    // The title of every column by its field, as the user set them (edit pages label their boxes so).
    QMap<QString, QString> columnTitles() const;

    // The data set was (re)loaded: rows, sums and the current row follow; column order, widths
    // and visibility stay as the user left them.
    void refresh();
    // Values of the loaded rows changed in place.
    void refreshValues();

    // ---- footer ----
    // The fields whose sums the footer shows; an empty list hides the footer.
    void setFooterSums(const QStringList& fields);
    // The footer for columns named by title: "入库数量,入库金额" (without regard to case; empty
    // items before the last are dropped).
    void setFooterSumsByTitles(const QString& titles);
    bool footerShown() const { return !footerFields_.isEmpty(); }
    // The footer text under a field's column, empty when it has none.
    QString footerText(const QString& field) const;
    // A second footer row headed by label, with texts by field (a report's totals over its whole
    // result); the first row is then headed by pageLabel. An empty label removes the row.
    void setResultTotals(const QString& label, const QMap<QString, QString>& byField,
                         const QString& pageLabel = QString());
    QString resultTotalsLabel() const;
    QString resultTotalText(const QString& field) const;

    // ---- marking ----
    void setMarking(bool on);
    bool marking() const { return model_->marking(); }
    void setMarked(int row, bool marked) { model_->setMarked(row, marked); }
    bool isMarked(int row) const { return model_->isMarked(row); }
    void markAll() { model_->markAll(); }
    void clearMarks() { model_->clearMarks(); }
    // Marked rows of the data set, in the order they were marked.
    QList<int> markedRows() const { return model_->markedRows(); }

    // Text colour of a row (unapproved bills red, stopped records grey); invalid colour: default.
    void setRowTextColor(DataSetTableModel::RowColorFn fn);
    void setFontSize(int points);

    // ---- columns and layout ----
    int columnWidthOf(const QString& field) const;
    bool isColumnShown(const QString& field) const;
    void setColumnShown(const QString& field, bool shown);
    void setColumnWidthOf(const QString& field, int width);
    // Place of the field's column among the data columns as shown, from 0; -1 when none.
    int columnPosition(const QString& field) const;
    void moveColumn(const QString& field, int position);
    // (field, title) of the visible columns in the order shown.
    QList<QPair<QString, QString>> visibleColumns() const;
    // Every visible column gets the width ("恢复默认表格列宽度").
    void setVisibleColumnWidths(int width);

    GridLayout columnLayout() const;
    void applyColumnLayout(const GridLayout& layout);
    // The stored layout of GridDB/<name>.db through the data module; errors are ignored.
    bool saveLayout(Tdm& dm, const QString& name) const;
    void restoreLayout(Tdm& dm, const QString& name);

    // ---- rows ----
    // The data-set row of the current grid row, -1 when none.
    int currentDataRow() const;
    void setCurrentDataRow(int row);
    // Sorts the loaded rows by a field as a title click does.
    void sortByField(const QString& field, Qt::SortOrder order);
    // Finds the next row, after the current one and wrapping, whose shown text in a visible
    // column contains the text (without regard to case); false when none does.
    bool findNext(const QString& text);

signals:
    // The current row moved (also after a reload): the data set's current row is `row`.
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int sectionOf(const QString& field) const;
    void applyColumnDefaults();
    void pinMarkColumn();
    void recalcFooter();
    void onHeaderClicked(int section);
    void onCurrentChanged(const QModelIndex& current);
    void askFind();

    DataSetTableModel* model_;
    GridFooter* footer_;
    QSet<QString> footerFields_;        // upper case
    QHash<QString, int> hiddenWidths_;  // upper-case field -> width kept while hidden
    QMap<QString, QString> resultTotals_;  // upper-case field -> text of the second footer row
    QString resultTotalsLabel_;
    QString pageTotalsLabel_;
    int sortSection_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool inGeometry_ = false;
    QString lastFind_;
};
