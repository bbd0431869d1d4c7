#include "app/termination_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "data/fb/call_deadline.h"

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// The socket pairs: the handler writes into [0], the notifier (g_fds) and the guard thread
// (g_guardFds) read [1]. A 0 byte on g_guardFds tells the guard to stop.
int g_fds[2] = {-1, -1};
int g_guardFds[2] = {-1, -1};
struct sigaction g_previous[kSignals.size()];

void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Async-signal-safe; a full pipe only drops a repeat of a signal already pending.
    [[maybe_unused]] const ssize_t written = ::write(g_fds[0], &byte, 1);
    [[maybe_unused]] const ssize_t told = ::write(g_guardFds[0], &byte, 1);
    errno = savedErrno;
}

void closeFds() {
    for (int* pair : {g_fds, g_guardFds}) {
        for (int i = 0; i < 2; ++i) {
            if (pair[i] >= 0) ::close(pair[i]);
            pair[i] = -1;
        }
    }
}

// Reads one byte, waiting at most timeoutMs (-1: without limit); -1 when none came.
int readByte(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        unsigned char byte = 0;
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1) return byte;
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return -1;
    }
}

// The guard thread: after a signal, cuts waiting server calls and, should the program not have
// ended kForcedEndSeconds later, ends the process.
void guardAgainstHangs(int fd) {
    for (;;) {
        const int byte = readByte(fd, -1);
        if (byte <= 0) return;  // told to stop (or the pair is gone)
        fb::abortServerCalls();
        const int later = readByte(fd, TerminationSignals::kForcedEndSeconds * 1000);
        if (later == 0) return;
        if (later > 0) continue;  // another signal: the count starts again
        std::fprintf(stderr, "ximo: 收到结束信号后 %d 秒程序仍未结束，强制退出。\n",
                     TerminationSignals::kForcedEndSeconds);
        std::fflush(stderr);
        ::_exit(0);
    }
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    stopGuard();
    delete notifier_;
    closeFds();
    // Nobody ends the program on a signal any more.
    fb::allowServerCalls();
}

void TerminationSignals::stopGuard() {
    if (!guard_.joinable()) return;
    const unsigned char stop = 0;
    [[maybe_unused]] const ssize_t n = ::write(g_guardFds[0], &stop, 1);
    guard_.join();
}

bool TerminationSignals::install() {
    if (notifier_ || g_fds[0] >= 0) return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_fds) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_guardFds) != 0) {
        closeFds();
        return false;
    }

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], &action, &g_previous[i]) == 0) continue;
        for (size_t j = 0; j < i; ++j) ::sigaction(kSignals[j], &g_previous[j], nullptr);
        closeFds();
        return false;
    }
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    guard_ = std::thread(guardAgainstHangs, g_guardFds[1]);
    return true;
}

void TerminationSignals::readPending() {
    unsigned char byte = 0;
    while (::read(g_fds[1], &byte, 1) == 1) emit received(byte);
}
