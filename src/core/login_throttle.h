#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Slows down the guessing of passwords: after each failed login of an operator, the next try for
// that operator is checked only after a wait that doubles with every failure (1 s, 2 s, 4 s, ... at
// most 30 s). The counts live in memory for the run of the program, one per operator name; a login
// that succeeds clears its operator's count.
class LoginThrottle {
public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    static constexpr int kMaxWaitSeconds = 30;

    LoginThrottle();
    // Tests pass a clock they move themselves.
    void setClock(Clock clock);

    // Whole seconds (rounded up) until a try for the name may be checked; 0 when it may be now.
    int secondsToWait(const QString& name) const;
    // Records a failed try and answers the wait before the next one, in seconds.
    int noteFailure(const QString& name);
    void noteSuccess(const QString& name);

private:
    struct Entry {
        int failures = 0;
        qint64 retryAt = 0;
    };
    // Names kept at most; when more fail, those whose wait is over are forgotten first.
    static constexpr int kMaxNames = 1000;

    void forgetExpired();

    Clock clock_;
    QHash<QString, Entry> entries_;
};
