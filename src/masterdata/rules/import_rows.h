#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <optional>

#include "masterdata/rules/import_target.h"

class ImportSheet;

// What the operator chose for one import.
struct ImportSelection {
    QHash<QString, QString> columns;  // target column -> preview column name; absent or empty: not mapped
    QHash<QString, QString> choices;  // choice box -> chosen item
    QString category;                 // category reference text "12)饮料"
};

// The values every row shares and the formats its numbers are stored with.
struct ImportContext {
    QString operatorName;
    QString auditTime;  // INPUTDATE and LASTDATE
    QDate today;        // a date field that is not mapped or empty
    QString priceFormat;
    QString quantityFormat;
};

// The rows of one import, ready for the insert: one map of parameter values per record, and
// each record's code and sheet row for the duplicate search.
struct ImportBatch {
    QVector<QVariantMap> rows;
    QStringList codes;
    QVector<int> sheetRows;
};

// Why a record refuses the whole file, with the message kind the operator gets.
struct ImportRefusal {
    enum class Kind { Info, Warning, Error };
    Kind kind = Kind::Error;
    QString text;
};

// Turns the preview records into insert parameters, record after record: the code and the name
// must not be empty, texts are trimmed and must fit their column, prices and limits must be
// numbers (stored in the price or quantity format), dates must be dates. The first record that
// fails refuses the file; its message names the sheet row and column.
class ImportRows {
public:
    ImportRows(const ImportTarget& target, const ImportSelection& selection, ImportContext context);

    // The statement the rows are for: every field, choice, the category, the target's constants,
    // the mnemonic code and the audit columns, each a parameter named as its column.
    QString InsertSql() const;

    // Builds the rows; `step` is told the number of records done every few hundred records.
    // Answers the refusal of the first record that fails, or nullopt with `batch` filled.
    std::optional<ImportRefusal> Build(const ImportSheet& sheet, ImportBatch& batch,
                                       const std::function<void(int done)>& step = {}) const;

    static constexpr int kStepRecords = 200;

private:
    struct Mapped {
        const ImportField* field;
        int sheetColumn;  // -1: not mapped
    };
    QVector<Mapped> mapping(const ImportSheet& sheet) const;
    std::optional<ImportRefusal> convert(const ImportSheet& sheet, int record, const Mapped& m,
                                         QVariant& value) const;
    QStringList columns() const;

    const ImportTarget& target_;
    ImportSelection selection_;
    ImportContext context_;
};
