/*
 * Replaces send() and recv() with versions that pass each call on to the next definition found by
 * dlsym(RTLD_NEXT). Along the way, a send marks its socket as awaiting an answer, and a recv
 * counts one trip when it clears that mark.
 */
#include "round_trips.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <array>
#include <atomic>

namespace {

constexpr int kTrackedSockets = 4096;

std::atomic<std::int64_t> trips{0};
// Per socket: something was sent since the last answer arrived.
std::array<std::atomic<bool>, kTrackedSockets> awaitingAnswer{};

template <typename F>
F realFunction(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace round_trips {

std::int64_t count() { return trips.load(); }

}  // namespace round_trips

extern "C" {

ssize_t send(int fd, const void* buf, size_t len, int flags) {
    using Send = ssize_t (*)(int, const void*, size_t, int);
    static const Send real = realFunction<Send>("send");
    if (fd >= 0 && fd < kTrackedSockets) awaitingAnswer[static_cast<size_t>(fd)].store(true);
    return real(fd, buf, len, flags);
}

ssize_t recv(int fd, void* buf, size_t len, int flags) {
    using Recv = ssize_t (*)(int, void*, size_t, int);
    static const Recv real = realFunction<Recv>("recv");
    // exchange(false) tests and clears the mark in one step, so three sends followed by two recvs
    // count one trip; descriptors of 4096 and above are never counted.
    if (fd >= 0 && fd < kTrackedSockets && awaitingAnswer[static_cast<size_t>(fd)].exchange(false)) ++trips;
    return real(fd, buf, len, flags);
}

}  // extern "C"
