/*
 * Adapts a DataSet to Qt's table model. Each view column maps to a GridColumn and, through
 * fieldCols_, to a data-set column index. An optional check column at section 0 (marking) records
 * marked rows in marked_ and their order in markOrder_. Titles and colours are keyed by trimmed
 * upper-case field names. reload does a full reset only when the field list changed; otherwise it
 * replaces the rows with remove and insert so the header keeps its state. sort reorders the data
 * set itself and moves the marks, the current row and the persistent indexes to the rows' new
 * places.
 */
#include "framework/dataset_table_model.h"

#include <algorithm>

#include "data/dataset.h"

namespace {

// Columns of these types are right-aligned in data(); all others are left-aligned.
bool isNumeric(FieldType t) {
    return t == FieldType::Decimal || t == FieldType::Integer || t == FieldType::BigInt ||
           t == FieldType::Double;
}

// Name of a temporary column added only to the copy in sortedOrder, to carry each row's original
// number through the sort.
const char kRowTag[] = "__XM_ROW_NO__";

}  // namespace

DataSetTableModel::DataSetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetTableModel::setColumnColors(const QString& field, const QColor& background, const QColor& text) {
    // Trimmed upper-case keys make " qty" and "QTY" share colours; an invalid colour makes data()
    // return nothing for that role.
    const QString key = field.trimmed().toUpper();
    columnBackground_.insert(key, background);
    columnText_.insert(key, text);
}

// A full reset: the marks are dropped and sized to the new row count. A null data set gives zero
// rows and only the page's own columns.
void DataSetTableModel::setDataSet(DataSet* data) {
    beginResetModel();
    data_ = data;
    // columnsFor must run before mapFields, which reads columns_.
    columns_ = columnsFor();
    mapFields();
    rows_ = data_ ? data_->rowCount() : 0;
    marked_.fill(false, rows_);
    markOrder_.clear();
    endResetModel();
}

void DataSetTableModel::setColumns(const QVector<GridColumn>& columns) {
    beginResetModel();
    defined_ = columns;
    columns_ = columnsFor();
    mapFields();
    endResetModel();
}

QVector<GridColumn> DataSetTableModel::columnsFor() const {
    // Columns set by the page win. With none set and a data set present, there is one column per
    // data-set column in data-set order, with an empty title so title() falls back to the field
    // name.
    if (!defined_.isEmpty() || !data_) return defined_;
    QVector<GridColumn> cols;
    cols.reserve(data_->columnCount());
    for (const DataSetColumn& c : data_->columns()) {
        GridColumn g;
        g.field = c.name;
        cols.append(g);
    }
    return cols;
}

void DataSetTableModel::mapFields() {
    fieldCols_.resize(columns_.size());
    // With no data set every column maps to -1 and data() shows nothing for it.
    for (int i = 0; i < columns_.size(); ++i)
        fieldCols_[i] = data_ ? data_->columnIndex(columns_[i].field) : -1;
}

int DataSetTableModel::dataColumnOfField(const QString& field) const {
    // The field is trimmed and compared without case; the first match wins. The result is a
    // data-column index, not a view section.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DataSetTableModel::fieldIndex(int dataColumn) const {
    return dataColumn >= 0 && dataColumn < fieldCols_.size() ? fieldCols_[dataColumn] : -1;
}

void DataSetTableModel::setTitles(const QMap<QString, QString>& fieldToTitle) {
    // Merges into the existing titles: fields missing from the map keep their earlier titles. All
    // header sections are then refreshed.
    for (auto it = fieldToTitle.cbegin(); it != fieldToTitle.cend(); ++it)
        titles_[it.key().trimmed().toUpper()] = it.value();
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// The order is a non-empty entry in titles_, then the GridColumn title, then the field name.
// Example: field "qty" with titles_ {"QTY": "数量"} shows 数量.
QString DataSetTableModel::title(int dataColumn) const {
    if (dataColumn < 0 || dataColumn >= columns_.size()) return QString();
    const GridColumn& c = columns_[dataColumn];
    const auto it = titles_.constFind(c.field.trimmed().toUpper());
    if (it != titles_.constEnd() && !it->isEmpty()) return *it;
    return c.title.isEmpty() ? c.field : c.title;
}

// ---- marking -------------------------------------------------------------------------------

void DataSetTableModel::setMarking(bool on) {
    // No change returns early, before clearing the marks. Otherwise column 0 is inserted or
    // removed around the flag flip so views shift their sections, and the marks are cleared either
    // way.
    if (on == marking_) return;
    if (on) {
        beginInsertColumns(QModelIndex(), 0, 0);
        marking_ = true;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), 0, 0);
        marking_ = false;
        endRemoveColumns();
    }
    clearMarks();
}

bool DataSetTableModel::isMarked(int row) const { return row >= 0 && row < marked_.size() && marked_[row]; }

void DataSetTableModel::setMarked(int row, bool marked) {
    // An out-of-range or unchanged row does nothing, so markOrder_ never holds a row twice and no
    // signal fires.
    if (row < 0 || row >= marked_.size() || marked_[row] == marked) return;
    marked_[row] = marked;
    if (marked)
        markOrder_.append(row);
    else
        markOrder_.removeOne(row);
    // dataChanged fires only while the check column is shown, since index(row, 0) is that column
    // only then; marksChanged always fires.
    if (marking_) emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    emit marksChanged();
}

void DataSetTableModel::markAll() {
    // Only unmarked rows are appended, in row order, after the existing order. Example: with 5
    // rows and markOrder_ [4], it becomes [4, 0, 1, 2, 3].
    for (int r = 0; r < marked_.size(); ++r)
        if (!marked_[r]) {
            marked_[r] = true;
            markOrder_.append(r);
        }
    if (marking_ && rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, 0), {Qt::CheckStateRole});
    emit marksChanged();
}

void DataSetTableModel::clearMarks() {
    // Captured before clearing. With nothing marked no signal fires, but marked_ is still resized
    // to rows_.
    const bool had = !markOrder_.isEmpty();
    marked_.fill(false, rows_);
    markOrder_.clear();
    if (!had) return;
    if (marking_ && rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, 0), {Qt::CheckStateRole});
    emit marksChanged();
}

// ---- reloading ----------------------------------------------------------------------------

void DataSetTableModel::reload() {
    const QVector<GridColumn> fresh = columnsFor();
    // Column identity is the list of field names compared without case; titles and colours are not
    // compared.
    bool sameColumns = fresh.size() == columns_.size();
    for (int i = 0; sameColumns && i < fresh.size(); ++i)
        sameColumns = fresh[i].field.compare(columns_[i].field, Qt::CaseInsensitive) == 0;
    const int count = data_ ? data_->rowCount() : 0;
    // Records whether this reload reset the whole model.
    columnsRebuilt_ = !sameColumns;
    if (!sameColumns) {
        beginResetModel();
        columns_ = fresh;
        mapFields();
        rows_ = count;
        marked_.fill(false, rows_);
        markOrder_.clear();
        endResetModel();
        emit marksChanged();
        return;
    }
    // Same columns: the rows are replaced without a reset, so the header keeps its order,
    // widths and hidden columns.
    mapFields();
    // Every old row is removed, then every new one inserted, and all marks are lost. Example: 10
    // rows reloaded as 12 remove 0–9, then insert 0–11.
    if (rows_ > 0) {
        beginRemoveRows(QModelIndex(), 0, rows_ - 1);
        rows_ = 0;
        marked_.clear();
        markOrder_.clear();
        endRemoveRows();
    }
    if (count > 0) {
        beginInsertRows(QModelIndex(), 0, count - 1);
        rows_ = count;
        marked_.fill(false, rows_);
        endInsertRows();
    }
    // Emitted even when there were no rows before or after.
    emit marksChanged();
}

void DataSetTableModel::rowsChanged() {
    if (!data_) return;
    // A changed count triggers a full reload; the same count gives one dataChanged over every
    // cell, with no role list.
    if (data_->rowCount() != rows_) {
        reload();
        return;
    }
    if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

bool DataSetTableModel::rowInRange(int row) const {
    // Checks both rows_ and the data set's live count, so a data set that shrank before reload
    // yields no values past its end.
    return data_ && row >= 0 && row < rows_ && row < data_->rowCount();
}

// ---- QAbstractTableModel ------------------------------------------------------------------

int DataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_.size() + markColumns();
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    // Out-of-range rows get no value for any role.
    if (!index.isValid() || !rowInRange(index.row())) return QVariant();
    const int row = index.row();
    const int dataCol = dataColumnOf(index.column());
    // A negative data column is the check column, which answers only CheckStateRole.
    if (dataCol < 0) {
        if (role == Qt::CheckStateRole) return isMarked(row) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    const int field = fieldIndex(dataCol);
    switch (role) {
        case Qt::DisplayRole:
            // A column whose field the data set lacks shows empty text.
            return field < 0 ? QString() : data_->displayText(row, field);
        case Qt::TextAlignmentRole:
            if (field >= 0 && isNumeric(data_->column(field).type))
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        case Qt::BackgroundRole: {
            const QColor c = columnBackground_.value(columns_[dataCol].field.trimmed().toUpper());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        // The column's text colour comes first, then rowColor_ for the row, and otherwise the
        // view's default.
        case Qt::ForegroundRole: {
            const QColor c = columnText_.value(columns_[dataCol].field.trimmed().toUpper());
            if (c.isValid()) return c;
        }
            if (rowColor_) {
                const QColor c = rowColor_(*data_, row);
                if (c.isValid()) return c;
            }
            return QVariant();
        default:
            return QVariant();
    }
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the check column accepts changes, and only through CheckStateRole; true is returned
    // even when the mark was already set that way.
    if (!index.isValid() || role != Qt::CheckStateRole || dataColumnOf(index.column()) >= 0) return false;
    setMarked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        // The vertical header numbers the rows from 1.
        if (role == Qt::DisplayRole) return section + 1;
        return QVariant();
    }
    const int dataCol = dataColumnOf(section);
    if (role == Qt::DisplayRole) return dataCol < 0 ? QString() : title(dataCol);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return QVariant();
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the check column is user-checkable; data cells are enabled and selectable but not
    // editable.
    if (dataColumnOf(index.column()) < 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVector<int> DataSetTableModel::sortedOrder(int fieldCol, Qt::SortOrder order) const {
    // The data set's own stable sort, run on a copy that carries each row's old number, so the
    // order is exactly the one the data set gets.
    DataSet copy = *data_;
    // The tag column exists only on the copy; data_ is not touched here.
    const int tag = copy.addColumn(QString::fromLatin1(kRowTag), FieldType::Integer);
    for (int r = 0; r < copy.rowCount(); ++r) copy.setValue(r, tag, r);
    copy.sortByColumn(fieldCol, order);
    // oldOfNew[n] is the old row now at n. Example: values [b, c, a] sorted ascending give [2, 0,
    // 1].
    QVector<int> oldOfNew(copy.rowCount());
    for (int r = 0; r < copy.rowCount(); ++r) oldOfNew[r] = copy.value(r, tag).toInt();
    return oldOfNew;
}

void DataSetTableModel::sort(int column, Qt::SortOrder order) {
    const int field = fieldIndex(dataColumnOf(column));
    // Nothing happens for the check column, an unknown field, an empty set, or a model whose row
    // count is out of step with the data set.
    if (!data_ || field < 0 || rows_ != data_->rowCount() || rows_ == 0) return;
    // Views are told before any row moves, and layoutChanged closes the pair.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const int oldCurrent = data_->currentRow();
    QVector<int> newOfOld;
    int newCurrent = -1;
    if (!markOrder_.isEmpty()) {
        // Every marked row must be followed: take the whole permutation.
        const QVector<int> oldOfNew = sortedOrder(field, order);
        // The real sort runs after the copy's, giving the same stable order the permutation
        // describes.
        data_->sortByColumn(field, order);
        newOfOld.resize(oldOfNew.size());
        // The permutation is inverted: oldOfNew [2, 0, 1] gives newOfOld [1, 2, 0].
        for (int n = 0; n < oldOfNew.size(); ++n) newOfOld[oldOfNew[n]] = n;
        QVector<bool> marked(marked_.size(), false);
        // Entries are rewritten in place, so the marking order is kept while the row numbers
        // change.
        for (int& r : markOrder_) {
            r = newOfOld[r];
            marked[r] = true;
        }
        marked_ = marked;
        if (oldCurrent >= 0 && oldCurrent < newOfOld.size()) newCurrent = newOfOld[oldCurrent];
    } else {
        // Only the current row is followed: found again by its values after the sort.
        QVector<QVariant> current;
        // Every column's value is saved; after the sort the first row equal in all of them becomes
        // current, which for duplicate rows may be another identical row.
        if (oldCurrent >= 0 && oldCurrent < rows_)
            for (int c = 0; c < data_->columnCount(); ++c) current.append(data_->value(oldCurrent, c));
        data_->sortByColumn(field, order);
        for (int r = 0; !current.isEmpty() && r < data_->rowCount() && newCurrent < 0; ++r) {
            bool same = true;
            for (int c = 0; same && c < current.size(); ++c) same = data_->value(r, c) == current[c];
            if (same) newCurrent = r;
        }
    }
    // When no row was found, setCurrentRow is not called.
    if (newCurrent >= 0) data_->setCurrentRow(newCurrent);

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) {
        int row = i.row();
        // With a permutation every persistent index follows its row. Otherwise only indexes on the
        // old current row move; the others keep their row numbers and so now point at whichever
        // row sits there.
        if (!newOfOld.isEmpty())
            row = row < newOfOld.size() ? newOfOld[row] : -1;
        else if (row == oldCurrent)
            row = newCurrent;
        // A row of -1 maps the persistent index to an invalid one.
        to.append(row >= 0 ? index(row, i.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
