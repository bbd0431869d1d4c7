#pragma once

#include <QString>

namespace fb {

class Transaction;

// The access plan the engine chose for a statement (named parameters allowed), as Firebird
// prints it: "PLAN SORT (BUSBILL INDEX (IDX_BUSBILL_TYPE_DATE))". detailed asks for the
// explained form of Firebird 3 ("Select Expression -> Table ... Access By ID ..."). The
// statement is only prepared, never run. Throws fb::Error when it cannot be prepared.
QString statementPlan(Transaction& transaction, const QString& sql, bool detailed = false);

// The names of the tables in a plan (legacy form) that are read in NATURAL order, upper case,
// each once, in order of appearance. Aliases are reported as the plan prints them.
QStringList naturalScans(const QString& plan);

}  // namespace fb
