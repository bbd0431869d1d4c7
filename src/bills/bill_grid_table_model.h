#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class BillGrid;

// The line grid of a bill editor shown as a table: model rows are the grid's line rows (1..),
// columns 0..14 with the titles of the grid's row 0. Columns 1 and 8..13 take typed text unless
// the model is read-only (a viewed or saved bill).
class BillGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BillGridTableModel(BillGrid& grid, QObject* parent = nullptr);

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }
    // The grid changed as a whole (recalculation, fill, delete): everything is shown again.
    void reload();
    // The cells changed: a changed row count shows everything again, else the values are redrawn
    // (the current cell and an open editor stay).
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid row of a model row and back.
    static int gridRow(int modelRow) { return modelRow + 1; }
    static int modelRow(int gridRow) { return gridRow - 1; }

signals:
    // The operator typed into a cell (grid row and column).
    void cellEdited(int row, int col);

private:
    BillGrid& grid_;
    bool readOnly_ = false;
    int shownRows_ = 0;
};

// The cell editor of the line grid: Enter commits the text and closes the editor, then reports
// enterPressed so the editor window moves on; only number keys reach the number columns. The
// cell that carries a button ("..." of the goods picker or the recent prices) keeps the button's
// width free, so neither its value nor the text being typed lies under the button.
class BillGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The cell showing a button of that width at its right end (an invalid index: none).
    void setButtonCell(const QModelIndex& index, int width);

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QRect withoutButton(const QRect& cell, const QModelIndex& index) const;

    QPersistentModelIndex buttonCell_;
    int buttonWidth_ = 0;
};

// The table view of the line grid; tells whether a cell editor is open. Tab and Shift+Tab walk the
// cells the operator types into (goods code, quantity .. note), row after row, and leave the grid
// after the last cell or before the first.
class BillGridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
