#pragma once

// A TCP relay on 127.0.0.1 between the program and a server, for tests that make the server stop
// answering at an exact moment: it counts the pieces of data the clients send, and before it passes
// on the one a test asked for it runs the test's action (for example SIGSTOP to the server). The
// relay itself never stops relaying. It runs on a thread of its own, so the program under test may
// block on its side of it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class StallingProxy {
public:
    StallingProxy() = default;
    ~StallingProxy() { stop(); }
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    // Listens on a free port of 127.0.0.1 and relays every connection to 127.0.0.1:targetPort.
    bool start(quint16 targetPort) {
        target_ = targetPort;
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0) return false;
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(wake_) != 0)
            return false;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stop() {
        if (thread_.joinable()) {
            const char c = 0;
            [[maybe_unused]] const ssize_t n = ::write(wake_[1], &c, 1);
            thread_.join();
        }
        for (int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
        listener_ = wake_[0] = wake_[1] = -1;
    }

    quint16 port() const { return port_; }

    // Counting starts again; the piece number `piece` from now (1: the next one any client sends)
    // runs `action` on the relay's thread before it is passed on. 0: no action.
    void stopAt(int piece, std::function<void()> action) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_ = 0;
        stopAt_ = piece;
        action_ = std::move(action);
    }
    // Pieces sent by clients since the last stopAt().
    int piecesSeen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

private:
    static sockaddr_in loopback(quint16 port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    static bool sendAll(int fd, const char* data, ssize_t size) {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= n;
        }
        return true;
    }

    void notePiece() {
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (++seen_ == stopAt_) action = action_;
        }
        if (action) action();
    }

    void run() {
        std::map<int, int> peer;        // fd -> the fd its data goes to
        std::map<int, bool> fromClient;  // fd -> whether it is a client's side
        auto drop = [&](int fd) {
            const int other = peer[fd];
            for (int f : {fd, other}) {
                ::close(f);
                peer.erase(f);
                fromClient.erase(f);
            }
        };
        for (;;) {
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const auto& [fd, other] : peer) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) break;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    sockaddr_in address = loopback(target_);
                    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                        ::close(client);
                        if (server >= 0) ::close(server);
                    } else {
                        peer[client] = server;
                        peer[server] = client;
                        fromClient[client] = true;
                        fromClient[server] = false;
                    }
                }
            }
            for (size_t i = 2; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                const int fd = fds[i].fd;
                if (!peer.count(fd)) continue;  // dropped with its partner in this round
                char buffer[65536];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    drop(fd);
                    continue;
                }
                if (fromClient[fd]) notePiece();
                if (!sendAll(peer[fd], buffer, n)) drop(fd);
            }
        }
        for (const auto& [fd, other] : peer) ::close(fd);
    }

    quint16 target_ = 0;
    quint16 port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    int seen_ = 0;
    int stopAt_ = 0;
    std::function<void()> action_;
};
