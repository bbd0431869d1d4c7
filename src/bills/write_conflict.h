#pragma once

#include <QElapsedTimer>
#include <QString>
#include <stdexcept>

#include "data/fb/error.h"

// How long a write waits for rows that another workstation holds, and how often it is repeated.
struct ConflictPolicy {
    int maxTries = 10;           // runs of a refused statement, and of a refused transaction
    int lockTimeoutSeconds = 5;  // wait for a row another transaction holds (0: do not wait)
    int backOffMilliseconds = 20;
};

// A row stayed held by another transaction for the whole lock wait. Not repeated: the holder is
// busy for long (or stuck), and the operator should hear of it rather than wait on.
class LockWaitExpired : public std::runtime_error {
public:
    explicit LockWaitExpired(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Firebird never blocks a reader but refuses the second of two transactions that write the same row
// (update conflict, deadlock, lock conflict) once the first commits, and the second of two that
// insert the same key. Such a refusal says nothing about the data, only about timing.
class WriteConflict {
public:
    // A row another transaction changed or holds. Within a read-committed transaction the refused
    // statement itself can run again: it then sees what the other transaction committed and keeps
    // the rows this one holds already.
    static bool isRowConflict(const fb::Error& error);
    // A row conflict or a key that another transaction inserted meanwhile: the whole transaction
    // can run again.
    static bool isRetryable(const fb::Error& error);
    // The text to show for a failure: conflicts get a sentence in front of the database's text.
    static QString explain(const fb::Error& error);
    // Sleeps before try number `attempt` + 1: a short pause that grows with the attempt and varies at
    // random, so that two workstations that collided do not collide again in step.
    static void backOff(int attempt, int baseMilliseconds);

    // Runs one statement (work) inside a transaction, and again while a row conflict refuses it,
    // at most policy.maxTries times; *refusals counts the refusals. A refusal after the whole lock
    // wait throws LockWaitExpired.
    template <typename F>
    static auto repeatStatement(const ConflictPolicy& policy, F&& work, int* refusals = nullptr)
        -> decltype(work());
    // Runs a whole transaction (work), and again after a pause while it is refused by a conflict,
    // at most policy.maxTries times; *tries counts the runs.
    template <typename F>
    static auto repeatTransaction(const ConflictPolicy& policy, F&& work, int* tries = nullptr)
        -> decltype(work());
};

template <typename F>
auto WriteConflict::repeatStatement(const ConflictPolicy& policy, F&& work, int* refusals)
    -> decltype(work()) {
    for (int attempt = 1;; ++attempt) {
        QElapsedTimer waited;
        waited.start();
        try {
            return work();
        } catch (const fb::Error& e) {
            if (!isRowConflict(e)) throw;
            if (refusals) ++*refusals;
            // Firebird reports an expired lock wait as the same conflict: tell the two apart by time.
            if (policy.lockTimeoutSeconds > 0 && waited.elapsed() >= policy.lockTimeoutSeconds * 1000 - 250)
                throw LockWaitExpired(explain(e));
            if (attempt >= policy.maxTries) throw;
            // After a wait the holder has committed; without one it may still be at work.
            if (policy.lockTimeoutSeconds <= 0) backOff(attempt, policy.backOffMilliseconds);
        }
    }
}

template <typename F>
auto WriteConflict::repeatTransaction(const ConflictPolicy& policy, F&& work, int* tries)
    -> decltype(work()) {
    for (int attempt = 1;; ++attempt) {
        if (tries) *tries = attempt;
        try {
            return work();
        } catch (const fb::Error& e) {
            if (!isRetryable(e) || attempt >= policy.maxTries) throw;
            backOff(attempt, policy.backOffMilliseconds);
        }
    }
}
