#pragma once

// Internal to the Firebird wrapper: the deadline watchdog of server calls (see call_deadline.h).
#include <firebird/Interface.h>

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>

namespace fb::detail {

struct AttachmentCore;

// The watchdog's handle on one server attachment. It keeps a reference of its own to the engine's
// attachment object, so cancelling from the watchdog thread never touches a freed object, also
// while the owner detaches.
class CallWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit CallWatch(Firebird::IAttachment* attachment);
    ~CallWatch();
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

    // A call over the attachment starts or ends (calls may nest; each start and end counts as
    // progress, so the deadline applies to one call at a time).
    void begin() noexcept;
    void end() noexcept;
    // The attachment is gone (detached or released): nothing is cancelled any more.
    void forget() noexcept;

    // True once the watchdog (or the program's end) has cut the connection.
    bool wasCut() const noexcept;
    // How long the call that was cut had waited, in whole seconds (for the message).
    int cutAfterSeconds() const noexcept;

    // Watchdog: cuts when a call has been waiting for longer than deadline.
    void cutIfOverdue(Clock::time_point now, std::chrono::milliseconds deadline) noexcept;
    // The program ends: cuts when a call is waiting now.
    void cutIfWaiting() noexcept;
    // The engine's cancel call with the given mode (fb_cancel_raise, fb_cancel_abort) while the
    // attachment is there; thread-safe. False when there is no attachment or the engine refused.
    bool cancel(int mode) noexcept;

private:
    bool cancelLocked(int mode) noexcept;
    void cutLocked(Clock::time_point now) noexcept;

    mutable std::mutex mutex_;
    Firebird::IAttachment* att_;
    int depth_ = 0;
    Clock::time_point started_;
    bool cut_ = false;
    int cutAfterSeconds_ = 0;
};

// The watch of a new server attachment, known to the watchdog from now on (the watchdog thread
// starts with the first one).
std::shared_ptr<CallWatch> watchServerAttachment(Firebird::IAttachment* attachment);

// The calls made during its life go over `attachment`: armed with the deadline when it is a
// server attachment. Scopes nest; the innermost one is the thread's current watch.
class CallScope {
public:
    explicit CallScope(const AttachmentCore& attachment) noexcept;
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    CallWatch* watch_;
    CallWatch* previous_;
};

// The watch of this thread's innermost CallScope; null outside one or for a local attachment.
CallWatch* currentCallWatch() noexcept;

// The text of a call that was cut: the reason in Chinese, then the engine's own text.
QString cutCallText(const CallWatch& watch, const QString& engineText);

}  // namespace fb::detail
