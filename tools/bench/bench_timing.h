#pragma once

#include <QElapsedTimer>
#include <ctime>

#include "bench_table.h"
#include "round_trips.h"

// Processor time of the whole process in milliseconds (all threads, the embedded engine's included).
inline double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Wall-clock and processor time of f, and the round trips to a server it made.
template <typename F>
BenchTable::Time timed(F&& f) {
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    const auto trips0 = round_trips::count();
    t.start();
    f();
    const double wall = static_cast<double>(t.nsecsElapsed()) / 1e6;
    return BenchTable::Time{wall, cpuMs() - cpu0, static_cast<double>(round_trips::count() - trips0)};
}
