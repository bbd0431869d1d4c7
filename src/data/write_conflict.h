#pragma once

#include <QElapsedTimer>
#include <QString>

#include "data/fb/error.h"

// How long one write (saving, approving, deleting, renaming...) keeps trying while other
// workstations change or hold the rows it needs, before the operator hears of it.
struct ConflictPolicy {
    // The whole operation, every run of every statement and transaction included.
    int deadlineMilliseconds = 10000;
    // The wait for a row another transaction holds, per statement; never beyond the deadline.
    // 0: refused at once, then repeated after a short pause.
    int lockWaitSeconds = 2;
    int backOffMilliseconds = 20;

    // The policy of an account set whose operators wait at most `seconds` (a setting).
    static ConflictPolicy withDeadlineSeconds(int seconds);
};

// What the operator reads when another workstation kept the rows for the whole deadline.
extern const QString kWriteConflictText;

// True when another transaction changed or holds the row a statement writes or locks.
bool isRowConflict(const fb::Error& error);
// True for a refusal that says nothing about the data, only about timing: a row conflict, or a
// key another transaction inserted meanwhile.
bool isWriteConflict(const fb::Error& error);
// The text to show for a failure: a conflict gets kWriteConflictText in front of the database's text.
QString conflictText(const fb::Error& error);

// One write under one ConflictPolicy, timed from construction.
//
// Firebird never blocks a reader but refuses the second of two transactions that write the same row
// once the first commits or its lock wait runs out (Firebird 3 reports both with the same codes:
// deadlock / update conflict), and the second of two that insert the same key. Such a refusal is
// run again until the deadline; then the last refusal passes to the caller, whose message shows
// conflictText(). Statements within a read-committed transaction are repeated on their own: the
// repeated statement sees what the other transaction committed and keeps the rows this one holds.
class ConflictRunner {
public:
    explicit ConflictRunner(const ConflictPolicy& policy);

    // Runs work (a whole transaction) and again after a pause while a write conflict refuses it.
    template <typename F>
    auto transaction(F&& work) -> decltype(work());
    // Runs work (one statement inside a transaction) and again while a row conflict refuses it.
    template <typename F>
    auto statement(F&& work) -> decltype(work());

    // The lock wait for a transaction started now: the policy's, cut to the time left (at least
    // one second while any is left, so a statement waits rather than spins).
    int lockWaitSeconds() const;
    bool timeLeft() const { return clock_.elapsed() < policy_.deadlineMilliseconds; }

    // Transactions started (1 when no other workstation was in the way).
    int tries() const { return tries_; }
    // Statements another workstation's rows held up and that ran again.
    int refusals() const { return refusals_; }

private:
    // Pauses before the next run: short, growing with the run, varying at random so that two
    // workstations that collided do not collide again in step; never past the deadline.
    void pause(int run) const;

    ConflictPolicy policy_;
    QElapsedTimer clock_;
    int tries_ = 0;
    int refusals_ = 0;
};

template <typename F>
auto ConflictRunner::transaction(F&& work) -> decltype(work()) {
    for (int run = 1;; ++run) {
        tries_ = run;
        try {
            return work();
        } catch (const fb::Error& e) {
            if (!isWriteConflict(e) || !timeLeft()) throw;
            pause(run);
        }
    }
}

template <typename F>
auto ConflictRunner::statement(F&& work) -> decltype(work()) {
    for (int run = 1;; ++run) {
        try {
            return work();
        } catch (const fb::Error& e) {
            if (!isRowConflict(e)) throw;
            ++refusals_;
            if (!timeLeft()) throw;
            pause(run);
        }
    }
}
