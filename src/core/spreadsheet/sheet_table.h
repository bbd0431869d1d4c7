#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A sheet read as text, row by row from the first row of the sheet. A row holds its cells up to
// its last non-empty one; cell() answers "" beyond. Empty rows at the end are dropped.
struct SheetTable {
    QString name;
    QVector<QStringList> rows;

    int rowCount() const { return rows.size(); }
    // Width of the widest row.
    int columnCount() const {
        int width = 0;
        for (const QStringList& row : rows) width = qMax(width, static_cast<int>(row.size()));
        return width;
    }
    QString cell(int row, int column) const {
        if (row < 0 || row >= rows.size() || column < 0) return {};
        const QStringList& cells = rows.at(row);
        return column < cells.size() ? cells.at(column) : QString();
    }

    // Puts a value at (row, column), growing the table; an empty value only grows nothing.
    void setCell(int row, int column, const QString& value) {
        if (value.isEmpty()) return;
        if (rows.size() <= row) rows.resize(row + 1);
        QStringList& cells = rows[row];
        while (cells.size() <= column) cells.append(QString());
        cells[column] = value;
    }
};
