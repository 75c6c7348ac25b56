/*
 * Turns copied bytes into percentage reports and tells the copying loop whether to go on.
 */
#include "RunControl.h"

#include "PartSizing.h"

void PercentTracker::reportFlushed(RunControl& control)
{
    if (control.percentChanged)
        control.percentChanged(100);
}

bool PercentTracker::advance(qint64 bytes)
{
    m_done += bytes;
    const int percent = qMin(99, wholePercent(m_done, m_total));
    // Starting from 0, the first report is 1 or more.
    if (percent > m_lastPercent) {
        m_lastPercent = percent;
        if (m_control.percentChanged)
            m_control.percentChanged(percent);
    }
    return !m_control.stopRequested.load(std::memory_order_relaxed);
}
