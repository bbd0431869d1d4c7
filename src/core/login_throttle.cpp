/*
 * Tracks failed logins in a hash keyed by operator name; each entry holds a failure count and the
 * clock time after which the next try may be checked. noteFailure raises the count and moves that
 * time, secondsToWait reads it, and noteSuccess drops the entry. The clock is a replaceable
 * function so that tests can drive it.
 */
#include "core/login_throttle.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

LoginThrottle::LoginThrottle() { setClock({}); }

void LoginThrottle::setClock(Clock clock) {
    if (clock) {
        clock_ = std::move(clock);
        return;
    }
    // The lambda shares ownership of the timer, so every copy of the clock reads the same start.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    clock_ = [started] { return started->elapsed(); };
}

int LoginThrottle::secondsToWait(const QString& name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return 0;
    const qint64 left = it->retryAt - clock_();
    // Adding 999 before dividing rounds up: 1500 ms left gives 2 seconds, and 1 ms gives 1.
    return left > 0 ? int((left + 999) / 1000) : 0;
}

int LoginThrottle::noteFailure(const QString& name) {
    // Only a new name arriving in a full table clears room; a name already present never evicts
    // others.
    if (!entries_.contains(name) && entries_.size() >= kMaxNames) forgetExpired();
    Entry& e = entries_[name];
    // Capping the count at 16 keeps 1 << (failures - 1) small. The wait reaches the 30 s cap at
    // the sixth failure, where 32 is clamped to 30.
    e.failures = std::min(e.failures + 1, 16);
    const int wait = std::min(1 << (e.failures - 1), kMaxWaitSeconds);
    e.retryAt = clock_() + qint64(wait) * 1000;
    return wait;
}

void LoginThrottle::noteSuccess(const QString& name) { entries_.remove(name); }

void LoginThrottle::forgetExpired() {
    const qint64 now = clock_();
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->retryAt <= now ? entries_.erase(it) : std::next(it);
    // Still full: the oldest waits go, so that a flood of names cannot grow the table.
    while (entries_.size() >= kMaxNames) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.retryAt < b.retryAt; });
        entries_.erase(oldest);
    }
}
