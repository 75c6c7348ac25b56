#pragma once

#include "Text.h"

#include <QString>
#include <functional>

// The progress bar's text: the percentage, and once a run has taken two
// seconds, the time left at the average rate so far ("37 % – noch 0:42").
// The clock is passed in so the estimate can be tested without waiting.
class RunProgress {
public:
    using Clock = std::function<qint64()>; // milliseconds, never going back

    explicit RunProgress(Clock clock = steadyClock());

    void start();                  // a run begins at 0 %
    void setPercent(int percent);  // the whole percentage has risen to this
    int percent() const { return m_percent; }
    // Seconds left, or -1 while there is no estimate yet.
    qint64 secondsLeft() const;
    QString text(Language language) const;

    static Clock steadyClock();

private:
    Clock m_clock;
    qint64 m_startedAt = 0;
    qint64 m_percentAt = 0; // when the current percentage was reached
    int m_percent = 0;
};

// "0:42", "12:05", "1:02:03".
QString clockTime(qint64 seconds);
