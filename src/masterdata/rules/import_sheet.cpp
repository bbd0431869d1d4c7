/*
 * Builds the import preview from a parsed sheet table. The first row gives text column names that
 * are made unique. Each later row with any non-blank cell becomes a record, and its 1-based sheet
 * row is kept for messages.
 */
#include "masterdata/rules/import_sheet.h"

#include <QSet>

#include "core/spreadsheet/sheet_table.h"

namespace {

bool isBlankRow(const QStringList& cells) {
    for (const QString& cell : cells) {
        if (!cell.trimmed().isEmpty()) return false;
    }
    return true;
}

// Header names that are all different (without regard to case) and never empty.
QStringList uniqueNames(const QStringList& header, int width) {
    QStringList names;
    QSet<QString> taken;
    for (int column = 0; column < width; ++column) {
        QString base = header.value(column).trimmed();
        if (base.isEmpty()) base = QStringLiteral("列%1").arg(column + 1);
        QString name = base;
        // The check ignores case: headers "Code", "code" and an empty third give "Code", "code_2"
        // and "列3".
        for (int n = 2; taken.contains(name.toLower()); ++n) name = QStringLiteral("%1_%2").arg(base).arg(n);
        taken.insert(name.toLower());
        names.append(name);
    }
    return names;
}

}  // namespace

ImportSheet ImportSheet::FromTable(const SheetTable& sheet) {
    ImportSheet result;
    const int width = sheet.columnCount();
    for (const QString& name : uniqueNames(sheet.rows.value(0), width))
        result.table_.addColumn(name, FieldType::String);
    // Index 0 is the header, so index r is sheet row r + 1. Skipped blank rows leave gaps in these
    // numbers.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const QStringList& cells = sheet.rows.at(row);
        if (isBlankRow(cells)) continue;
        QVariantList values;
        values.reserve(width);
        // A short row is padded with empty text up to the header width.
        for (int column = 0; column < width; ++column) values.append(cells.value(column));
        result.table_.appendRow(values);
        result.sheetRows_.append(row + 1);
    }
    result.table_.first();
    return result;
}

QStringList ImportSheet::columnNames() const {
    QStringList names;
    for (const DataSetColumn& column : table_.columns()) names.append(column.name);
    return names;
}
