#include "data/fb/call_watch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>
#include <vector>

#include "data/fb/call_deadline.h"
#include "data/fb/fb_api.h"

namespace fb {

namespace {

std::atomic<long long> g_deadlineMs{30000};
std::atomic<bool> g_aborted{false};

// One thread for the whole process. It sleeps while no server attachment exists and otherwise
// looks at the waiting calls a few times per deadline. It is never stopped: it ends with the
// process and holds nothing that needs cleaning up.
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog* const watchdog = new Watchdog;  // intentionally never destroyed
        return *watchdog;
    }

    void add(const std::shared_ptr<detail::CallWatch>& watch) {
        std::lock_guard<std::mutex> lock(mutex_);
        watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                      [](const std::weak_ptr<detail::CallWatch>& w) { return w.expired(); }),
                       watches_.end());
        watches_.push_back(watch);
        if (!started_) {
            started_ = true;
            std::thread([this] { run(); }).detach();
        }
        wake_.notify_all();
    }

    // Every live watch (the caller acts on them without the watchdog's lock).
    std::vector<std::shared_ptr<detail::CallWatch>> live() {
        std::lock_guard<std::mutex> lock(mutex_);
        return liveLocked();
    }

    void wake() { wake_.notify_all(); }

private:
    std::vector<std::shared_ptr<detail::CallWatch>> liveLocked() {
        std::vector<std::shared_ptr<detail::CallWatch>> out;
        for (const auto& w : watches_)
            if (auto watch = w.lock()) out.push_back(std::move(watch));
        return out;
    }

    static std::chrono::milliseconds tick() {
        const long long step = std::clamp(g_deadlineMs.load() / 10, 20LL, 250LL);
        return std::chrono::milliseconds(step);
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                          [](const std::weak_ptr<detail::CallWatch>& w) { return w.expired(); }),
                           watches_.end());
            if (watches_.empty()) {
                wake_.wait(lock);
                continue;
            }
            wake_.wait_for(lock, tick());
            std::vector<std::shared_ptr<detail::CallWatch>> watches = liveLocked();
            lock.unlock();
            const auto now = detail::CallWatch::Clock::now();
            const std::chrono::milliseconds deadline = serverCallDeadline();
            for (const auto& watch : watches) watch->cutIfOverdue(now, deadline);
            // The last reference of a watch may go here; that only releases an engine object.
            watches.clear();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::weak_ptr<detail::CallWatch>> watches_;
    bool started_ = false;
};

thread_local detail::CallWatch* t_current = nullptr;

}  // namespace

void setServerCallDeadline(std::chrono::milliseconds deadline) {
    g_deadlineMs.store(std::max<long long>(100, deadline.count()));
    Watchdog::instance().wake();
}

std::chrono::milliseconds serverCallDeadline() { return std::chrono::milliseconds(g_deadlineMs.load()); }

void abortServerCalls() {
    g_aborted.store(true);
    for (const auto& watch : Watchdog::instance().live()) watch->cutIfWaiting();
}

bool serverCallsAborted() { return g_aborted.load(); }

void allowServerCalls() { g_aborted.store(false); }

namespace detail {

using namespace Firebird;

CallWatch::CallWatch(IAttachment* attachment) : att_(attachment) {
    if (att_) att_->addRef();
}

CallWatch::~CallWatch() { forget(); }

void CallWatch::forget() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (att_) att_->release();
    att_ = nullptr;
}

void CallWatch::begin() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    const Clock::time_point now = Clock::now();
    ++depth_;
    started_ = now;
    // The program is ending: this call must not start waiting for a server.
    if (g_aborted.load() && !cut_) cutLocked(now);
}

void CallWatch::end() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_ > 0) --depth_;
    started_ = Clock::now();
}

bool CallWatch::wasCut() const noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    return cut_;
}

int CallWatch::cutAfterSeconds() const noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    return cutAfterSeconds_;
}

void CallWatch::cutIfOverdue(Clock::time_point now, std::chrono::milliseconds deadline) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_ == 0 || cut_ || now - started_ < deadline) return;
    cutLocked(now);
}

void CallWatch::cutIfWaiting() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_ == 0 || cut_) return;
    cutLocked(Clock::now());
}

void CallWatch::cutLocked(Clock::time_point now) noexcept {
    cut_ = true;
    cutAfterSeconds_ = int(std::chrono::duration_cast<std::chrono::seconds>(now - started_).count());
    // The client side closes its socket: the waiting call returns with a network error at once, and
    // every later call on the attachment fails the same way without contacting the server.
    cancelLocked(fb_cancel_abort);
}

bool CallWatch::cancel(int mode) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelLocked(mode);
}

bool CallWatch::cancelLocked(int mode) noexcept {
    if (att_ == nullptr) return false;
    IAttachment* att = att_;
    return quietly([&](ThrowStatusWrapper* st) { att->cancelOperation(st, mode); });
}

std::shared_ptr<CallWatch> watchServerAttachment(IAttachment* attachment) {
    auto watch = std::make_shared<CallWatch>(attachment);
    Watchdog::instance().add(watch);
    return watch;
}

CallScope::CallScope(const AttachmentCore& attachment) noexcept
    : watch_(attachment.watch.get()), previous_(t_current) {
    t_current = watch_;
    if (watch_) watch_->begin();
}

CallScope::~CallScope() {
    if (watch_) watch_->end();
    t_current = previous_;
}

CallWatch* currentCallWatch() noexcept { return t_current; }

QString cutCallText(const CallWatch& watch, const QString& engineText) {
    const QString reason = serverCallsAborted()
                               ? QStringLiteral("程序正在退出，已断开与数据库服务器的连接。")
                               : QStringLiteral("数据库服务器超过 %1 秒没有应答，已断开连接。")
                                     .arg(qMax(watch.cutAfterSeconds(), 1));
    return engineText.isEmpty() ? reason : reason + QLatin1Char('\n') + engineText;
}

}  // namespace detail

}  // namespace fb
