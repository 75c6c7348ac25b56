/*
 * Passes the growing end of the written data to one worker thread, which the first pushUpTo
 * starts. Both sides share m_requested and m_closing under m_mutex; the destructor sets m_closing,
 * wakes the worker and joins it.
 */
#include "WriteBehind.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

WriteBehind::~WriteBehind()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void WriteBehind::pushUpTo(qint64 end)
{
#ifdef SYNC_FILE_RANGE_WRITE
    {
        std::lock_guard lock(m_mutex);
        if (end <= m_requested)
            return;
        m_requested = end;
        if (!m_thread.joinable())
            m_thread = std::thread(&WriteBehind::work, this);
    }
    m_wake.notify_one();
#else
    Q_UNUSED(end);
#endif
}

void WriteBehind::work()
{
#ifdef SYNC_FILE_RANGE_WRITE
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_closing || m_requested > m_pushed; });
        // Closing wins over a waiting request: what is not yet pushed is left to the flush.
        if (m_closing)
            return;
        const qint64 from = m_pushed;
        const qint64 to = m_requested;
        // Unlocked during the call, so pushUpTo need not wait for the disk. Requests made
        // meanwhile merge into the next range.
        lock.unlock();
        ::sync_file_range(m_fd, off64_t(from), off64_t(to - from), SYNC_FILE_RANGE_WRITE);
        lock.lock();
        m_pushed = to;
    }
#endif
}
