#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "masterdata/rules/goods_record.h"

class DataSet;
class Tdm;

// The statements of the goods pages, without a window: the list condition, the usage check,
// the batch operations, the mnemonic regeneration, the delete, the insert, the edit with its
// stock copies, and the code change. Every write that touches several rows or tables runs in one
// transaction; statements that write one row per code run as one parameter-array statement
// whose affected-row count must equal the number of codes sent.
class GoodsStore {
public:
    explicit GoodsStore(Tdm& dm) : dm_(dm) {}

    // Name of the data module's shared goods query (the rows behind the list grid).
    static QString SharedQueryName() { return QStringLiteral("fdSpInfo"); }
    static QString BaseSql() { return QStringLiteral("SELECT  * FROM ZLSPINFO"); }

    // The list condition: `where`, or " WHERE 1=1 " when blank, with " AND SpState=true " when
    // stopped goods are hidden.
    static QString ListCondition(const QString& where, bool hideStopped);
    // StripWhere(sql) + condition + " ORDER BY SPCODE ASC".
    static QString ListSql(const QString& sql, const QString& condition);
    // " WHERE CLASSID IN(" + ids + ")" for an ID list "3,5,9,7"; empty for an empty list.
    static QString ClassCondition(const QString& idList);

    // True when any bill line or stock row (even one holding 0) names one of the codes.
    bool IsUsed(const QStringList& codes);

    enum class BatchOperation { Stop, Start, UpperLimit, LowerLimit, Category };
    // Sets one column of the given goods items: one parameter-array statement in one transaction;
    // a code that no longer exists makes the count differ and rolls everything back (throws).
    // `value` is the limit (Decimal) or the class ID (int); ignored for Stop and Start.
    void ApplyBatch(BatchOperation operation, const QVariant& value, const QStringList& codes);

    // IMCODE := PinyinCode(name) for each (code, name), as one parameter-array statement.
    void RegenerateMnemonics(const QList<QPair<QString, QString>>& codeAndName);

    enum class DeleteResult { Deleted, Used };
    // Deletes the goods items in one transaction, each only while no bill line and no stock row
    // names it (the condition is part of the statement itself): when any is used, nothing at all
    // is deleted and Used is answered.
    DeleteResult Delete(const QStringList& codes);

    // Stores a new goods item: under `record.code`, or, with autoCode, under the next generated
    // code (taken at the moment of saving, repeated when another workstation took it first).
    // Returns the stored code; empty when no code could be generated (the message was shown).
    QString Insert(const GoodsRecord& record, bool autoCode);

    // Stores the changed goods item `record.code` and copies name, specification, unit, barcode,
    // brand and colour into all its stock rows, in one transaction: a failure leaves both as they
    // were. Throws when the goods item no longer exists.
    void Update(const GoodsRecord& record);

    enum class CodeChangeResult { Changed, CodeTaken, Missing };
    // Moves the goods item's bill lines, stock rows and the goods row to the new code in one
    // transaction. CodeTaken when another goods item has the new code (nothing written); Missing
    // when no goods item has the old code.
    CodeChangeResult ChangeCode(const QString& oldCode, const QString& newCode);

    // The goods row of a code, fetched again (empty set when gone).
    DataSet Fetch(const QString& code);

private:
    Tdm& dm_;
};
