#pragma once

#include <QElapsedTimer>
#include <ctime>

#include "bench_table.h"

// Processor time of the whole process in milliseconds (all threads, the embedded engine's included).
inline double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Wall-clock and processor time of f.
template <typename F>
BenchTable::Time timed(F&& f) {
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    t.start();
    f();
    return BenchTable::Time{static_cast<double>(t.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
}
