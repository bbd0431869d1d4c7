/*
 * Implements the conflict tests and ConflictRunner's timing. Both lockWaitSeconds and pause
 * measure clock_, started at construction, against the policy deadline, so lock waits and pauses
 * shrink as the operation runs on.
 */
#include "data/write_conflict.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

const QString kWriteConflictText = QStringLiteral("其他用户正在修改相同的单据或库存，请稍后重试。");

ConflictPolicy ConflictPolicy::withDeadlineSeconds(int seconds) {
    ConflictPolicy policy;
    // Zero or negative settings become one second.
    policy.deadlineMilliseconds = std::max(1, seconds) * 1000;
    return policy;
}

bool isRowConflict(const fb::Error& error) { return error.isUpdateConflict() || error.isLockTimeout(); }

bool isWriteConflict(const fb::Error& error) { return isRowConflict(error) || error.isUniqueViolation(); }

QString conflictText(const fb::Error& error) {
    if (!isWriteConflict(error)) return error.message();
    return kWriteConflictText + QLatin1Char('\n') + error.message();
}

ConflictRunner::ConflictRunner(const ConflictPolicy& policy) : policy_(policy) { clock_.start(); }

int ConflictRunner::lockWaitSeconds() const {
    // A policy of 0 keeps the refuse-at-once mode, however much time is left.
    if (policy_.lockWaitSeconds <= 0) return 0;
    const qint64 left = policy_.deadlineMilliseconds - clock_.elapsed();
    // Rounds the time left up to whole seconds with a floor of 1: 1500 ms gives 2, and 400 ms or
    // an overrun gives 1. With the default policy of 2, 400 ms left yields 1.
    const int leftSeconds = static_cast<int>(std::max<qint64>(1, (left + 999) / 1000));
    return std::min(policy_.lockWaitSeconds, leftSeconds);
}

void ConflictRunner::pause(int run) const {
    if (policy_.backOffMilliseconds <= 0) return;
    const int base = policy_.backOffMilliseconds;
    // The random range grows with each run up to ten runs. Example: base 20 on run 3 sleeps 10
    // plus a random 0–59 ms, cut to the time left.
    const int span = base * std::clamp(run, 1, 10);
    const qint64 left = policy_.deadlineMilliseconds - clock_.elapsed();
    const qint64 sleep = std::min<qint64>(left, base / 2 + QRandomGenerator::global()->bounded(span));
    if (sleep > 0) QThread::msleep(static_cast<unsigned long>(sleep));
}
