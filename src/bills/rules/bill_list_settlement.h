#pragma once

#include <QString>
#include <functional>

#include "data/write_conflict.h"

class DataSet;
class Tdm;
struct BillListKind;

// Batch settling (批量结算) and unsettling (批量反结算) of the bills on the current page of a bill
// list: money only, never stock.
//
// Only approved bills take part: settling sets the received (paid) amount to the receivable
// (payable) amount and marks the bill settled; unsettling sets it to 0 and clears the mark. The
// state that decides is the stored one, not the page's copy, which may be stale when several
// workstations share the account set: each bill is changed by one statement that still demands
// ISSH=TRUE and the opposite settled state, so an unapproved bill is never touched. Every bill is
// written in its own transaction (bills written before a failure stay settled), and the page's row
// takes the stored values afterwards.
class BillListSettlement {
public:
    enum class Direction { Settle, Unsettle };
    enum class Result { Done, NoBills, Declined, Failed };

    BillListSettlement(Tdm& dm, const BillListKind& kind);

    // The whole command with its question and messages over the rows the page shows. between()
    // runs after each bill (the page keeps its window responsive there).
    Result run(DataSet& rows, Direction direction, const std::function<void()>& between = {});

    // Bills whose stored state changed in the last run.
    int changedBills() const { return changed_; }

    // The statement changing one bill (parameters sCode, sType).
    static QString UpdateSql(Direction direction);

    // How long and how often a bill another workstation is writing is waited for.
    ConflictPolicy policy;

private:
    void settleRow(DataSet& rows, int row, Direction direction);

    Tdm& dm_;
    const BillListKind& kind_;
    int changed_ = 0;
};
