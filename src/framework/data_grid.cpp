/*
 * Extends a QTableView over a DataSetTableModel with field-based column handling, a footer strip
 * for column sums and result totals, an optional mark column, header sorting, text search and an
 * empty-grid message. Three indexes meet here: a data column (position in the model's column
 * list), a model section (modelColumnOf, shifted by the mark column) and a visual position (the
 * header's visualIndex). Field names used as keys are always trimmed and upper-cased. The current
 * view row is copied into the data set's current row, and currentRowChanged tells the page about
 * it.
 */
#include "framework/data_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "framework/grid_footer.h"
#include "framework/rules/footer_sums.h"

QString DataGrid::EmptyText() { return QStringLiteral("暂无数据显示"); }

// The model is created with the grid as its QObject parent, so it lives as long as the grid.
DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DataSetTableModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setAlternatingRowColors(true);
    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    setPalette(pal);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height, so the vertical header's length is rows times that height, which
    // updateGeometries relies on.
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setHighlightSections(false);
    h->setDefaultSectionSize(kDefaultWidth);
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(false);
    h->setSectionsClickable(true);

    // The footer is built on the horizontal header and stays hidden until some column has a sum or
    // total.
    footer_ = new GridFooter(h, this);
    footer_->hide();

    connect(h, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    // The footer cells line up with the header sections, so they are repainted whenever a section
    // is resized, moved or scrolled.
    connect(h, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(h, &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onCurrentChanged(current); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on the mark column has no data column and emits nothing.
        if (index.isValid() && model_->dataColumnOf(index.column()) >= 0) emit rowDoubleClicked(index.row());
    });
}

void DataGrid::setDataSet(DataSet* set) {
    model_->setDataSet(set);
    // Column defaults are applied before refresh, so widths and hidden columns are set before the
    // first current row is chosen.
    applyColumnDefaults();
    refresh();
}

// A data set counts as open only when it has columns. hasRows additionally needs at least one row.
bool DataGrid::isDataOpen() const { return dataSet() && dataSet()->columnCount() > 0; }

bool DataGrid::hasRows() const { return isDataOpen() && !dataSet()->isEmpty(); }

void DataGrid::setColumns(const QVector<GridColumn>& columns) {
    model_->setColumns(columns);
    applyColumnDefaults();
    recalcFooter();
}

void DataGrid::setColumnTitles(const QMap<QString, QString>& fieldToTitle) {
    model_->setTitles(fieldToTitle);
}

QString DataGrid::columnTitle(const QString& field) const {
    return model_->title(model_->dataColumnOfField(field));
}

QMap<QString, QString> DataGrid::columnTitles() const {
    QMap<QString, QString> titles;
    for (const GridColumn& c : model_->columns()) titles.insert(c.field, columnTitle(c.field));
    return titles;
}

void DataGrid::applyColumnDefaults() {
    // Remembered widths are cleared because the sections are new. Sum footers are added to the
    // existing set, not replaced, so fields set earlier stay.
    hiddenWidths_.clear();
    const auto& cols = model_->columns();
    for (int i = 0; i < cols.size(); ++i) {
        const int section = model_->modelColumnOf(i);
        // A width of 0 or less falls back to kDefaultWidth.
        horizontalHeader()->resizeSection(section, cols[i].width > 0 ? cols[i].width : kDefaultWidth);
        if (!cols[i].visible) setColumnShown(cols[i].field, false);
        if (cols[i].footer == FooterKind::Sum) footerFields_.insert(cols[i].field.trimmed().toUpper());
    }
    pinMarkColumn();
    footer_->setVisible(footerShown());
    updateGeometries();
}

void DataGrid::pinMarkColumn() {
    if (!model_->marking()) return;
    QHeaderView* h = horizontalHeader();
    // Model section 0 is the mark column. It is moved to the front and given a fixed width so it
    // cannot be dragged away or resized.
    h->moveSection(h->visualIndex(0), 0);
    h->resizeSection(0, kMarkColumnWidth);
    h->setSectionResizeMode(0, QHeaderView::Fixed);
}

void DataGrid::refresh() {
    model_->reload();
    // Defaults are only reapplied when the model rebuilt its columns, so a plain reload keeps the
    // user's widths and order.
    if (model_->columnsRebuilt()) applyColumnDefaults();
    if (sortSection_ >= 0) {
        // The rows come in the order of their statement again.
        sortSection_ = -1;
        horizontalHeader()->setSortIndicatorShown(false);
    }
    recalcFooter();
    DataSet* set = dataSet();
    if (set && set->rowCount() > 0) {
        // The stored current row is clamped into the new row count. After a reload to 10 rows, row
        // 12 becomes 9 and -1 becomes 0.
        const int row = std::clamp(set->currentRow(), 0, set->rowCount() - 1);
        setCurrentDataRow(row);
    } else {
        // With no rows the page still hears of the change, with -1.
        emit currentRowChanged(-1);
    }
    viewport()->update();
}

void DataGrid::refreshValues() {
    // Values are refreshed in place; the current row and sort state are left as they are.
    model_->rowsChanged();
    recalcFooter();
}

// ---- footer ---------------------------------------------------------------------------------

void DataGrid::setFooterSums(const QStringList& fields) {
    // Replaces the sum fields. Blank names are dropped and the rest are upper-cased to match the
    // footer keys.
    footerFields_.clear();
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty()) footerFields_.insert(f.trimmed().toUpper());
    footer_->setVisible(footerShown());
    recalcFooter();
    updateGeometries();
}

void DataGrid::setFooterSumsByTitles(const QString& titles) {
    QStringList items = titles.split(QLatin1Char(','));
    QStringList wanted;
    for (int i = 0; i < items.size(); ++i) {
        const bool last = i == items.size() - 1;
        // Empty items between commas are skipped, but a trailing one is kept. So "Qty,,Amount"
        // gives Qty and Amount, while "Qty," also keeps an empty title, which matches only a
        // column whose title is empty.
        if (!last && items[i].isEmpty()) continue;
        wanted << items[i];
    }
    QStringList fields;
    const auto& cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c)
        for (const QString& w : wanted)
            if (model_->title(c).compare(w, Qt::CaseInsensitive) == 0) fields << cols[c].field;
    // The fields already summed are appended, so this adds to the footer rather than replacing it.
    for (const QString& f : std::as_const(footerFields_)) fields << f;
    setFooterSums(fields);
}

QString DataGrid::footerText(const QString& field) const {
    const int section = sectionOf(field);
    return section < 0 ? QString() : footer_->text(section);
}

void DataGrid::setResultTotals(const QString& label, const QMap<QString, QString>& byField,
                               const QString& pageLabel) {
    resultTotalsLabel_ = label;
    pageTotalsLabel_ = pageLabel;
    resultTotals_.clear();
    // Keys are normalized here so that resultTotalText and recalcFooter find them by any spelling
    // of the field name.
    for (auto it = byField.cbegin(); it != byField.cend(); ++it) resultTotals_.insert(it.key().trimmed().toUpper(), it.value());
    recalcFooter();
    updateGeometries();
}

QString DataGrid::resultTotalsLabel() const { return resultTotalsLabel_; }

QString DataGrid::resultTotalText(const QString& field) const { return resultTotals_.value(field.trimmed().toUpper()); }

void DataGrid::recalcFooter() {
    QHash<int, QString> texts;
    DataSet* set = dataSet();
    // Sums need both a data set and sum fields. Columns whose field is not in the data set are
    // skipped.
    if (set && !footerFields_.isEmpty()) {
        const auto& cols = model_->columns();
        for (int c = 0; c < cols.size(); ++c) {
            if (!footerFields_.contains(cols[c].field.trimmed().toUpper())) continue;
            const int field = model_->fieldIndex(c);
            // Texts are keyed by model section, because the footer draws each cell under its
            // header section.
            if (field >= 0) texts.insert(model_->modelColumnOf(c), footer_sums::SumText(*set, field));
        }
    }
    footer_->setTexts(texts);
    QHash<int, QString> totals;
    const auto& columns = model_->columns();
    // The totals row comes only from the stored result totals, so it shows even without a data
    // set.
    for (int c = 0; c < columns.size(); ++c) {
        const QString text = resultTotals_.value(columns[c].field.trimmed().toUpper());
        if (!text.isEmpty()) totals.insert(model_->modelColumnOf(c), text);
    }
    footer_->setTotals(resultTotalsLabel_, totals, pageTotalsLabel_);
}

// ---- marking and looks ----------------------------------------------------------------------

void DataGrid::setMarking(bool on) {
    if (on == model_->marking()) return;
    // Turning marking on or off adds or removes a model section and shifts all the others. The
    // layout is therefore captured by field name before the switch and applied again after it.
    const GridLayout keep = columnLayout();
    model_->setMarking(on);
    applyColumnLayout(keep);
    pinMarkColumn();
    recalcFooter();
}

void DataGrid::setRowTextColor(DataSetTableModel::RowColorFn fn) {
    model_->setRowTextColor(std::move(fn));
    viewport()->update();
}

void DataGrid::setFontSize(int points) {
    if (points <= 0) return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    footer_->setFont(f);
    horizontalHeader()->setFont(f);
    // The row height never drops below kRowHeight. With a 20-pixel font height it becomes 26.
    verticalHeader()->setDefaultSectionSize(std::max(kRowHeight, fontMetrics().height() + 6));
    updateGeometries();
}

// ---- columns and layout ---------------------------------------------------------------------

int DataGrid::sectionOf(const QString& field) const {
    // An unknown field gives -1, which every caller checks before touching the header.
    const int c = model_->dataColumnOfField(field);
    return c < 0 ? -1 : model_->modelColumnOf(c);
}

int DataGrid::columnWidthOf(const QString& field) const {
    const int section = sectionOf(field);
    if (section < 0) return -1;
    // A hidden section has size 0 in the header, so the width remembered at hiding is returned
    // instead, or kDefaultWidth if none was recorded.
    if (horizontalHeader()->isSectionHidden(section))
        return hiddenWidths_.value(field.trimmed().toUpper(), kDefaultWidth);
    return horizontalHeader()->sectionSize(section);
}

bool DataGrid::isColumnShown(const QString& field) const {
    const int section = sectionOf(field);
    return section >= 0 && !horizontalHeader()->isSectionHidden(section);
}

void DataGrid::setColumnShown(const QString& field, bool shown) {
    const int section = sectionOf(field);
    if (section < 0) return;
    QHeaderView* h = horizontalHeader();
    const QString key = field.trimmed().toUpper();
    // The width is saved before hiding. Showing takes it back out of the map, and a missing entry
    // yields 0, which the width > 0 check skips.
    if (!shown && !h->isSectionHidden(section)) hiddenWidths_.insert(key, h->sectionSize(section));
    if (shown && h->isSectionHidden(section)) {
        const int width = hiddenWidths_.take(key);
        h->showSection(section);
        if (width > 0) h->resizeSection(section, width);
    }
    if (!shown) h->hideSection(section);
}

void DataGrid::setColumnWidthOf(const QString& field, int width) {
    const int section = sectionOf(field);
    if (section < 0) return;
    // The width of a hidden column is only remembered and is applied when the column is shown
    // again.
    if (horizontalHeader()->isSectionHidden(section))
        hiddenWidths_.insert(field.trimmed().toUpper(), width);
    else
        horizontalHeader()->resizeSection(section, width);
}

int DataGrid::columnPosition(const QString& field) const {
    const int section = sectionOf(field);
    if (section < 0) return -1;
    // The mark columns are subtracted so a column keeps the same position with marking on or off.
    // With marking on, visual index 3 gives 2.
    return horizontalHeader()->visualIndex(section) - model_->markColumns();
}

void DataGrid::moveColumn(const QString& field, int position) {
    const int section = sectionOf(field);
    if (section < 0) return;
    QHeaderView* h = horizontalHeader();
    // The target never goes before the mark column or past the last section. With marking on,
    // position 0 becomes 1, and 99 becomes count-1.
    const int target = std::clamp(position + model_->markColumns(), model_->markColumns(), h->count() - 1);
    h->moveSection(h->visualIndex(section), target);
}

QList<QPair<QString, QString>> DataGrid::visibleColumns() const {
    QList<QPair<QString, QString>> out;
    const QHeaderView* h = horizontalHeader();
    // Columns are walked in screen order. The mark column and hidden columns are left out.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int section = h->logicalIndex(visual);
        const int c = model_->dataColumnOf(section);
        if (c < 0 || h->isSectionHidden(section)) continue;
        out.append({model_->columns()[c].field, model_->title(c)});
    }
    return out;
}

void DataGrid::setVisibleColumnWidths(int width) {
    const auto& cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        const int section = model_->modelColumnOf(c);
        if (!horizontalHeader()->isSectionHidden(section)) horizontalHeader()->resizeSection(section, width);
    }
}

GridLayout DataGrid::columnLayout() const {
    GridLayout layout;
    const auto& cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        GridColumnLayout col;
        col.fieldName = cols[c].field;
        col.position = columnPosition(cols[c].field);
        col.width = columnWidthOf(cols[c].field);
        col.visible = isColumnShown(cols[c].field);
        layout.columns.append(col);
    }
    layout.normalizePositions();
    return layout;
}

void DataGrid::applyColumnLayout(const GridLayout& layout) {
    // Each column is first shown so its width goes straight to the header, then hidden again if
    // needed, which records that width. Fields that the grid lacks are skipped without using up a
    // place, so the positions stay consecutive.
    GridLayout ordered = layout;
    ordered.normalizePositions();
    int place = 0;
    for (const GridColumnLayout& col : std::as_const(ordered.columns)) {
        if (sectionOf(col.fieldName) < 0) continue;
        setColumnShown(col.fieldName, true);
        setColumnWidthOf(col.fieldName, col.width);
        setColumnShown(col.fieldName, col.visible);
        moveColumn(col.fieldName, place++);
    }
    pinMarkColumn();
}

bool DataGrid::saveLayout(Tdm& dm, const QString& name) const {
    try {
        // A failure to store returns false quietly.
        return dm.SaveDBGridCol(name, columnLayout(), isDataOpen());
    } catch (...) {
        return false;  // a layout that cannot be stored is not worth a message
    }
}

void DataGrid::restoreLayout(Tdm& dm, const QString& name) {
    try {
        // The current layout is passed as the default, so a name with nothing stored leaves the
        // grid as it is.
        applyColumnLayout(dm.GetDBGridCol(name, columnLayout(), isDataOpen()));
    } catch (...) {
        // The grid keeps the layout it has.
    }
}

// ---- rows -----------------------------------------------------------------------------------

int DataGrid::currentDataRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentDataRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // The current index goes to the first visible data column in screen order, falling back to
    // section 0.
    int column = 0;
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
        const int section = horizontalHeader()->logicalIndex(visual);
        if (!horizontalHeader()->isSectionHidden(section) && model_->dataColumnOf(section) >= 0) {
            column = section;
            break;
        }
    }
    const QModelIndex target = model_->index(row, column);
    // setCurrentIndex on the same row would not emit currentRowChanged, so the handler is called
    // directly to push the row into the data set and notify the page.
    if (currentIndex().row() == row) {
        onCurrentChanged(target);  // same row after a reload: the page still hears of it
    } else {
        selectionModel()->setCurrentIndex(target,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    selectionModel()->select(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::onCurrentChanged(const QModelIndex& current) {
    DataSet* set = dataSet();
    const int row = current.isValid() ? current.row() : -1;
    // A row outside the data set is not written into it, but it is still emitted.
    if (set && row >= 0 && row < set->rowCount()) set->setCurrentRow(row);
    emit currentRowChanged(row);
}

void DataGrid::sortByField(const QString& field, Qt::SortOrder order) {
    const int section = sectionOf(field);
    if (section < 0) return;
    model_->sort(section, order);
    sortSection_ = section;
    sortOrder_ = order;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(section, order);
    const DataSet* set = dataSet();
    // After sorting, the row number the data set holds as current is selected again.
    if (set && set->currentRow() >= 0) setCurrentDataRow(set->currentRow());
}

void DataGrid::onHeaderClicked(int section) {
    const int c = model_->dataColumnOf(section);
    if (c < 0) return;
    // A second click on the section already sorted ascending sorts it descending. Any other click
    // sorts ascending. Clicks on the mark column are ignored above.
    const Qt::SortOrder order = section == sortSection_ && sortOrder_ == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sortByField(model_->columns()[c].field, order);
}

bool DataGrid::findNext(const QString& text) {
    const QString needle = text.trimmed();
    const int rows = model_->rowCount();
    if (needle.isEmpty() || rows == 0) return false;
    const QList<QPair<QString, QString>> shown = visibleColumns();
    const int start = currentDataRow();
    for (int step = 1; step <= rows; ++step) {
        // The search starts just after the current row and wraps around. With 5 rows and row 3
        // current, it checks 4, 0, 1, 2 and finally 3; with no current row (-1) it starts at 0.
        const int row = (start + step + rows) % rows;
        for (const auto& col : shown) {
            const int c = model_->dataColumnOfField(col.first);
            const QString cell = model_->data(model_->index(row, model_->modelColumnOf(c))).toString();
            // Only visible columns are searched, by a case-insensitive substring match on the
            // displayed text.
            if (cell.contains(needle, Qt::CaseInsensitive)) {
                setCurrentDataRow(row);
                scrollTo(currentIndex());
                return true;
            }
        }
    }
    return false;
}

void DataGrid::askFind() {
    QString text = lastFind_;
    if (!prompter().inputText(QStringLiteral("查找"), QStringLiteral("请输入要查找的内容："), text)) return;
    // Blank input neither searches nor replaces the remembered text.
    if (text.trimmed().isEmpty()) return;
    lastFind_ = text.trimmed();
    if (!findNext(lastFind_)) ShowInfo(QStringLiteral("没有找到“%1”。").arg(lastFind_));
}

// ---- events ---------------------------------------------------------------------------------

void DataGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Find)) {
        askFind();
        event->accept();
        return;
    }
    // F3 repeats the last search, and only after there has been one.
    if (event->key() == Qt::Key_F3 && !lastFind_.isEmpty()) {
        if (!findNext(lastFind_)) ShowInfo(QStringLiteral("没有找到“%1”。").arg(lastFind_));
        event->accept();
        return;
    }
    // Space toggles the mark of the current row, and only while marking is on.
    if (event->key() == Qt::Key_Space && model_->marking() && currentDataRow() >= 0) {
        model_->setMarked(currentDataRow(), !model_->isMarked(currentDataRow()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The message is drawn over the empty viewport only when the model has no rows.
    if (model_->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, EmptyText());
}

void DataGrid::updateGeometries() {
    // Setting the margins and the scroll range makes Qt call updateGeometries again, and the flag
    // stops that recursion.
    if (inGeometry_) return;
    inGeometry_ = true;
    // The footer takes a strip below the rows inside the frame; the table lays its headers out
    // first, then the strip is cut off the viewport and the scroll range fitted to what is left.
    // The table fits its scroll range to the taller viewport first and so pulls a grid scrolled
    // to the end up by the footer's height; the position is put back once the range is right.
    const int keep = verticalScrollBar()->value();
    const bool atEnd = keep > 0 && keep >= verticalScrollBar()->maximum();
    // A second pass runs when the margins changed the viewport width, for example by making a
    // scroll bar appear. The loop stops once the width holds.
    for (int pass = 0; pass < 2; ++pass) {
        QTableView::updateGeometries();
        if (!footerShown()) break;
        const int before = viewport()->width();
        // One strip line per footer row. A 16-pixel font with 2 footer rows gives 48 pixels.
        const int h = (fontMetrics().height() + 8) * footer_->rowCount();
        QMargins m = viewportMargins();
        m.setBottom(h);
        setViewportMargins(m);
        QScrollBar* v = verticalScrollBar();
        // The range is fitted to the viewport after the footer strip is cut off, so the last row
        // can scroll fully into view above the footer.
        v->setRange(0, std::max(0, verticalHeader()->length() - viewport()->height()));
        v->setPageStep(viewport()->height());
        const QRect vp = viewport()->geometry();
        footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), h);
        if (viewport()->width() == before) break;
    }
    if (footerShown()) {
        QScrollBar* v = verticalScrollBar();
        // A grid that was scrolled to the end stays at the new end; any other position is kept,
        // clamped to the new maximum.
        const int target = atEnd ? v->maximum() : std::min(keep, v->maximum());
        if (v->value() != target) v->setValue(target);
    }
    inGeometry_ = false;
}
