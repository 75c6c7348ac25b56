#pragma once

#include "RunResult.h"

#include <atomic>
#include <functional>

// Points between two steps of a run, where tests can change the disk
// under it (another user's doing) at a known moment.
enum class RunStep {
    Locked,       // the set's lock is held, nothing written yet
    BeforeNaming, // a split's parts or a join's result are written, not yet named
};

// What a run needs of whoever started it: a stop flag it polls between
// blocks, and a callback for each rise of the whole percentage.
struct RunControl {
    std::atomic<bool> stopRequested{false};
    std::function<void(int percent)> percentChanged;
    std::function<void(RunStep)> between; // null but in tests
};

// Turns byte counts into whole percentages and reports each rise once.
// The copy reaches 99 % at most: the last percent is the flush, which the
// run reports with reportFlushed() once what it wrote is on the disk.
class PercentTracker {
public:
    PercentTracker(RunControl& control, qint64 total) : m_control(control), m_total(total) {}
    // Adds bytes; returns false when a stop was asked for.
    bool advance(qint64 bytes);
    static void reportFlushed(RunControl& control);

private:
    RunControl& m_control;
    qint64 m_total;
    qint64 m_done = 0;
    int m_lastPercent = 0;
};
