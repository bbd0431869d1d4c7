#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <functional>

#include "data/dataset_column.h"

// An in-memory result: columns, rows of QVariant (an invalid QVariant is NULL), a current row,
// display formats, computed columns, and the statement it came from together with the row
// window it was fetched with, so that a paged list can be reopened on another page
// (fb::Connection::reopen).
//
// Column names are matched without regard to case. Naming a column that does not exist, or a
// row out of range, throws std::out_of_range.
class DataSet {
public:
    // Computes a computed column's value for one row; it reads the row's other columns through
    // set.value(row, name). It runs whenever the row is loaded, appended, inserted or changed.
    using ComputeFn = std::function<QVariant(const DataSet& set, int row)>;

    DataSet() = default;

    // ---- structure ----
    int columnCount() const { return columns_.size(); }
    const DataSetColumn& column(int col) const;
    const QVector<DataSetColumn>& columns() const { return columns_; }
    // -1 when there is no such column.
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }
    // Index of the column; throws std::out_of_range when it does not exist.
    int requireColumn(const QString& name) const;

    // Adds a stored column (existing rows get NULL). Returns its index.
    int addColumn(const QString& name, FieldType type, int size = 0);
    // Adds a computed column and evaluates it for every row. A stored column of the same name
    // becomes computed (its stored values are replaced). Returns its index.
    int addComputedColumn(const QString& name, FieldType type, ComputeFn compute);

    // Display format of a column, see displayText(). Kept across reload().
    void setDisplayFormat(const QString& name, const QString& format);
    QString displayFormat(const QString& name) const;

    // ---- rows ----
    int rowCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& name) const;
    bool isNull(int row, const QString& name) const { return !value(row, name).isValid(); }
    // Sets a stored column's value and recomputes the row's computed columns.
    // Setting a computed column throws std::logic_error.
    void setValue(int row, int col, const QVariant& value);
    void setValue(int row, const QString& name, const QVariant& value);
    // The row as a map from column name to value (computed columns included).
    QVariantMap rowMap(int row) const;

    // Appends a row; values are given in column order (missing ones NULL) or by column name
    // (unknown names throw). The new row becomes the current row. Returns its index.
    int appendRow(const QVariantList& values = {});
    int appendRow(const QVariantMap& values);
    // Inserts a row before `row` (rowCount() appends); it becomes the current row.
    void insertRow(int row, const QVariantList& values = {});
    // Removes a row; the current row stays on the same index (clamped to the last row).
    void removeRow(int row);
    void clearRows();

    // Index of the first row whose column equals value (text compared without regard to
    // case when cs says so), -1 when none.
    int locate(const QString& name, const QVariant& value, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // Stable sort of the rows by one column; NULLs first in ascending order. Current row to 0.
    void sortByColumn(int col, Qt::SortOrder order = Qt::AscendingOrder);

    // ---- current row (Delphi-like navigation) ----
    // 0-based index of the current row, -1 when empty.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // 1-based number of the current row, 0 when empty.
    int recNo() const { return current_ + 1; }
    // first/next/prior/last move the current row; each returns false when it could not move.
    bool first();
    bool next();   // past the last row sets eof()
    bool prior();
    bool last();
    // True after next() moved past the last row, or when the set is empty.
    bool eof() const { return eof_ || rows_.isEmpty(); }
    bool bof() const { return current_ <= 0; }
    // Value of the current row (NULL when empty; at eof() the last row is still current).
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);

    // ---- display ----
    // Text for a value as a grid shows it; NULL gives "". Formats:
    //   Decimal, Integer, BigInt, Double: "0.00", "0.####", "#,##0.00", "0." (no decimals), "0"
    //     (rounded half away from zero); no format: all significant decimals, no trailing zeros.
    //   Date, Time, DateTime: a QDateTime pattern; defaults "yyyy-MM-dd", "hh:mm:ss",
    //     "yyyy-MM-dd hh:mm:ss".
    //   Boolean: "yes text;no text"; default defaultBooleanFormat of the column.
    //   Blob: "(BLOB)" when not empty.
    QString displayText(int row, int col) const;
    QString displayText(int row, const QString& name) const;
    static QString formatValue(const QVariant& value, FieldType type, const QString& format);
    // The texts of a truth column without a format of its own: "启用;停用" for the in-use state
    // of master rows (columns named ...STATE), "是;否" for every other.
    static QString defaultBooleanFormat(const QString& column);

    // ---- source statement and row window ----
    const QString& sql() const { return sql_; }
    const QVariantMap& params() const { return params_; }
    void setSource(const QString& sql, const QVariantMap& params = {});
    // The row window: skip `skip` rows, then at most `maxRows` rows (< 0: no limit).
    int skipRows() const { return skip_; }
    int maxRows() const { return maxRows_; }
    void setRowWindow(int skip, int maxRows);
    // Page helpers over the row window: page `pageIndex` (from 0) of `pageSize` rows.
    void setPage(int pageIndex, int pageSize) { setRowWindow(pageIndex * pageSize, pageSize); }
    int pageSize() const { return maxRows_ > 0 ? maxRows_ : 0; }
    int pageIndex() const { return maxRows_ > 0 ? skip_ / maxRows_ : 0; }
    bool isPaged() const { return maxRows_ >= 0; }

    // Replaces columns and rows by those of a freshly fetched result, keeping this set's
    // computed columns, display formats, source and row window. The current row goes to 0.
    void reload(const DataSet& fresh);

    // Recomputes every computed column of one row / of all rows.
    void recompute(int row);
    void recomputeAll();

private:
    void checkRow(int row) const;
    void checkColumn(int col) const;
    QVector<QVariant> makeRow(const QVariantList& values) const;

    QVector<DataSetColumn> columns_;
    QVector<ComputeFn> compute_;  // parallel to columns_; empty function for stored columns
    QVector<QVector<QVariant>> rows_;
    int current_ = -1;
    bool eof_ = false;

    QString sql_;
    QVariantMap params_;
    int skip_ = 0;
    int maxRows_ = -1;
};


