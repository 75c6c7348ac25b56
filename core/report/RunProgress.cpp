#include "RunProgress.h"

#include <QElapsedTimer>

namespace {
constexpr qint64 EstimateAfterMs = 2000; // earlier estimates jump about too much
}

RunProgress::RunProgress(Clock clock) : m_clock(std::move(clock)) {}

RunProgress::Clock RunProgress::steadyClock()
{
    return [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
}

void RunProgress::start()
{
    m_startedAt = m_percentAt = m_clock();
    m_percent = 0;
}

void RunProgress::setPercent(int percent)
{
    if (percent == m_percent)
        return;
    m_percent = qBound(0, percent, 100);
    m_percentAt = m_clock();
}

// The run took (reached - start) for m_percent %, so the whole run takes
// that times 100 / m_percent; what is left counts down from the moment the
// percentage was reached.
qint64 RunProgress::secondsLeft() const
{
    const qint64 now = m_clock();
    if (m_percent <= 0 || m_percent >= 100 || now - m_startedAt < EstimateAfterMs)
        return -1;
    const qint64 total = (m_percentAt - m_startedAt) * 100 / m_percent;
    const qint64 leftMs = qMax<qint64>(0, total - (now - m_startedAt));
    return (leftMs + 999) / 1000;
}

QString RunProgress::text(Language language) const
{
    const qint64 left = secondsLeft();
    if (left < 0)
        return GetTextOrDefault(Text::ProgressPercent, language).arg(m_percent);
    return GetTextOrDefault(Text::ProgressPercentTimeLeft, language).arg(m_percent).arg(clockTime(left));
}

QString clockTime(qint64 seconds)
{
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}
