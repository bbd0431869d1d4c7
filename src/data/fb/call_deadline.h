#pragma once

#include <chrono>

namespace fb {

// Calls to a database server that stops answering (a hung host, a server process stopped, a
// dropped link) would otherwise block their thread for good: the client library waits without a
// limit. Every call over a server connection of this process therefore runs under a deadline: when
// one call has waited longer, a watchdog thread cuts the connection's client side (the engine's
// cancel call in its abort mode, which works while the call blocks), the call returns a network
// error (Error::isServerTimeout) and the connection is unusable from then on; the caller connects
// anew for its next action. A transaction cut before its commit was sent has written nothing: the
// server rolls it back when it sees the connection gone. Attaching waits at most the deadline too
// (the engine's connect timeout). Connections to local files are not watched.

// The deadline of one call, for every server connection of the process (default 30 s; at least
// 100 ms). Read by the watchdog at each check, so a change applies to calls already waiting.
void setServerCallDeadline(std::chrono::milliseconds deadline);
std::chrono::milliseconds serverCallDeadline();

// Cuts every server connection that is inside a call now, and from now on every call over a server
// fails at once: the program is ending (a termination signal) and must not wait for a server.
// Thread-safe; not for a signal handler itself.
void abortServerCalls();
bool serverCallsAborted();
// Calls over a server work again (connections cut before stay cut): the end that abortServerCalls
// prepared is over, and whoever asked for it stops watching for signals.
void allowServerCalls();

}  // namespace fb
