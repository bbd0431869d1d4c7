#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// What a spreadsheet import fills: the description one import engine and one import page work
// from, for goods, trading units and employees alike.

// How a sheet cell becomes a column value.
enum class ImportValueKind {
    Text,      // trimmed text; an empty cell or an unmapped field gives empty text
    Price,     // a number in the price format (PriceSet); empty or unmapped: 0
    Quantity,  // a number in the quantity format (CountSet); empty or unmapped: 0
    Date,      // a date, its date part only; empty or unmapped: today
};

// A field of the record that the operator maps to a sheet column.
struct ImportField {
    QString box;      // object name of its mapping box, e.g. "cbbSpCode"
    QString caption;  // its label, and the header of its column in the template
    QString column;   // the target column, e.g. "SPCODE"
    ImportValueKind kind = ImportValueKind::Text;
    QString missingText;  // required fields: the warning when no sheet column is chosen
    bool required() const { return !missingText.isEmpty(); }
};

// A value chosen once for every row from a fixed list (state, sex).
struct ImportChoice {
    QString box;
    QString caption;
    QString column;
    QStringList items;
    QString initial;
    QString trueItem;  // a BOOLEAN column: true for this item; empty: the item's text is stored
    QString missingText;
    QVariant valueOf(const QString& chosen) const {
        if (trueItem.isEmpty()) return chosen.trimmed();
        return chosen.trimmed() == trueItem;
    }
};

// The category every imported row goes into, chosen with the category picker.
struct ImportCategory {
    QString box;
    QString caption;
    QString classTable;
    QString missingText;
};

struct ImportTarget {
    QString pageName;      // object name of the page, e.g. "frmExcelToSp2"
    QString caption;       // window caption
    QString table;         // target table
    QString templateFile;  // in the folder Excel beside the program
    // The mapped fields in the order of their boxes; the first is the code, the second the name.
    QVector<ImportField> fields;
    QVector<ImportChoice> choices;
    ImportCategory category;
    // Object names of the boxes in the order the checks before an import look at them.
    QStringList checkOrder;
    // Columns that get the same value in every row, beside the category, the choices, the
    // mnemonic code and the audit columns.
    QVector<QPair<QString, QVariant>> constants;
    QString emptyNameText;  // a row whose name cell is empty (warning)
    QString duplicateHead;  // the first line of the message about a code given twice
    QString duplicateCause1;
    QString duplicateCause2;

    const ImportField& codeField() const { return fields.at(0); }
    const ImportField& nameField() const { return fields.at(1); }
    const ImportField* field(const QString& column) const;
    const ImportChoice* choice(const QString& box) const;

    // The message of a refused duplicate code: the head, the two causes and the detail.
    QString duplicateText(const QString& detail) const;

    static const ImportTarget& Goods();
    static const ImportTarget& Units();
    static const ImportTarget& Employees();
};

// The message of a row whose code cell is empty, the same for every target.
QString ImportEmptyCodeText();
