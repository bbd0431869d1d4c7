/*
 * Adapts a BillGrid to Qt's model/view. Grid row 0 holds the column titles, so model row r is grid
 * row r+1 and the row count is the grid's count minus one. The delegate limits the number columns
 * to numeric text, turns Enter into commit, close and an enterPressed() signal, and keeps a
 * button's width free in one chosen cell. The view makes Tab and Shift+Tab visit only editable,
 * visible columns and leave the grid past either end.
 */
#include "bills/bill_grid_table_model.h"

#include <QBrush>
#include <QColor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "bills/rules/bill_grid.h"

BillGridTableModel::BillGridTableModel(BillGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), shownRows_(grid.rowCount() - 1) {}

void BillGridTableModel::reload() {
    beginResetModel();
    // The count is updated between begin and end so views re-read it during the reset.
    shownRows_ = grid_.rowCount() - 1;
    endResetModel();
}

void BillGridTableModel::refresh() {
    // Rows were added or removed without insert or remove notifications, so only a full reset
    // keeps the views consistent.
    if (shownRows_ != grid_.rowCount() - 1) {
        reload();
        return;
    }
    // The guard avoids building index(-1, …) when no lines exist; headers are re-sent because the
    // titles live in grid row 0 and can change too.
    if (shownRows_ > 0) emit dataChanged(index(0, 0), index(shownRows_ - 1, BillGrid::ColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, BillGrid::ColumnCount - 1);
}

int BillGridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int BillGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : BillGrid::ColumnCount;
}

QVariant BillGridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = gridRow(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return grid_.cell(row, index.column());
        case Qt::BackgroundRole:
            if (index.column() == BillGrid::ColNo) return QBrush(QColor(0xF3, 0xF3, 0xF3));
            // Shading uses the grid row: grid row 1 (the first line shown) is odd and light grey,
            // grid row 2 is white, and so on. The number column keeps its own grey.
            return QBrush(row % 2 == 1 ? QColor(0xFA, 0xFA, 0xFA) : QColor(Qt::white));
        case Qt::ForegroundRole:
            return QBrush(QColor(Qt::black));
        case Qt::TextAlignmentRole:
            // The columns from ColQty through ColMoney are right-aligned; all others are
            // left-aligned.
            if (index.column() >= BillGrid::ColQty && index.column() <= BillGrid::ColMoney)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

bool BillGridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Writes are refused for read-only models and non-editable columns even when a caller bypasses
    // the view.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int row = gridRow(index.row());
    grid_.setCell(row, index.column(), value.toString());
    emit dataChanged(index, index);
    // cellEdited reports the grid row, one more than the model row.
    emit cellEdited(row, index.column());
    return true;
}

QVariant BillGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Horizontal titles come from grid row 0; vertical sections show empty text.
    if (orientation == Qt::Horizontal) return grid_.cell(0, section);
    return QString();
}

Qt::ItemFlags BillGridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly_ && BillGrid::isEditable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

QWidget* BillGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only line-edit editors are adjusted; any other editor type is returned unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setObjectName(QStringLiteral("strGridEditor"));
        if (index.column() >= BillGrid::ColQty && index.column() <= BillGrid::ColMoney) {
            // Digits, the point and the minus sign only.
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), line));
        }
    }
    return editor;
}

void BillGridDelegate::setButtonCell(const QModelIndex& index, int width) {
    buttonCell_ = index;
    buttonWidth_ = width;
}

QRect BillGridDelegate::withoutButton(const QRect& cell, const QModelIndex& index) const {
    if (!buttonCell_.isValid() || index != buttonCell_) return cell;
    // The cut is capped at half the cell: an 80-pixel cell with a 60-pixel button loses 40 pixels,
    // not 60.
    return cell.adjusted(0, 0, -qMin(buttonWidth_, cell.width() / 2), 0);
}

void BillGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    // Painting and editor geometry use the same narrowed rectangle, so the shown value and the
    // text being typed line up.
    shown.rect = withoutButton(option.rect, index);
    QStyledItemDelegate::paint(painter, shown, index);
}

void BillGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    shown.rect = withoutButton(option.rect, index);
    QStyledItemDelegate::updateEditorGeometry(editor, shown, index);
}

bool BillGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* editor = qobject_cast<QWidget*>(object)) {
                // NoHint closes the editor without the view moving to another cell; the window
                // decides the next cell after enterPressed.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                emit enterPressed();
                // Consuming the event stops the base filter from handling Enter a second time.
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QModelIndex BillGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Only Tab (MoveNext) and Shift+Tab (MovePrevious) are customised; arrows and the rest keep
    // QTableView's behaviour.
    if ((action != MoveNext && action != MovePrevious) || !model())
        return QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    // With no current cell, MoveNext starts at column -1 so its first step lands on column 0 of
    // row 0, and MovePrevious starts past the last column so its first step lands on the last
    // column of row 0.
    int col = current.isValid() ? current.column() : (action == MoveNext ? -1 : BillGrid::ColumnCount);
    const int step = action == MoveNext ? 1 : -1;
    const int rows = model()->rowCount();
    for (;;) {
        col += step;
        // Stepping off the last column wraps to column 0 of the next row; stepping before column 0
        // wraps to the last column of the previous row.
        if (col >= BillGrid::ColumnCount) {
            col = 0;
            ++row;
        } else if (col < 0) {
            col = BillGrid::ColumnCount - 1;
            --row;
        }
        // Past either end: no cell, so the focus moves on to the next or previous control.
        if (row < 0 || row >= rows) return QModelIndex();
        // Columns that cannot be edited or are hidden are skipped; the row changes at every wrap,
        // so the loop ends at a cell or past either end.
        if (BillGrid::isEditable(col) && !isColumnHidden(col)) return model()->index(row, col);
    }
}
