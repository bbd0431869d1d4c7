#pragma once

#include <cstdint>

// Round trips to the database server, counted exactly: the Firebird client talks to the server over
// TCP with send() and recv(), and waits for an answer only in recv(). This program defines send()
// and recv() itself (they pass to the C library's), so the client library calls them; a round trip
// is the first recv() on a socket after one or more send()s on it. Requests the client defers and
// sends along with the next one are thus part of that next round trip, as on the wire.
// The embedded engine sends nothing: there the count stays 0.
namespace round_trips {

// Round trips since the program started.
std::int64_t count();

}  // namespace round_trips
