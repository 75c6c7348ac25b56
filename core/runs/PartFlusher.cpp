#include "PartFlusher.h"

#include "DescriptorRoom.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {
constexpr qint64 waitingBytesBudget = qint64(1) << 30;
constexpr size_t waitingPartsBudget = 64;
// Descriptors left for what a run opens besides its parts (the checksum
// file, a folder to flush) and for the libraries it calls.
constexpr int descriptorReserve = 16;
}

PartFlusher::PartFlusher()
    : m_openAtMost(size_t(qBound(1, descriptorRoom() - descriptorReserve, int(waitingPartsBudget))))
{
}

PartFlusher::~PartFlusher()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_ready = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PartFlusher::add(std::unique_ptr<SysFile> part, const QString& name, quint32 mode, PartMade made, qint64 written)
{
    {
        std::lock_guard lock(m_mutex);
        const bool cloned = made == PartMade::Cloned;
        m_queue.push_back({std::move(part), name, mode, cloned});
        m_waitingBytes += cloned ? 0 : written;
        const bool overBudget = m_waitingBytes >= waitingBytesBudget || m_queue.size() + m_flushing >= m_openAtMost;
        if (made != PartMade::CopiedFromMemory && !overBudget)
            return;
        m_ready = true;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { work(); });
    }
    m_wake.notify_all();
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_queue.size() + m_flushing < m_openAtMost; });
}

bool PartFlusher::finish(QString& failedName, int& error)
{
    std::unique_lock lock(m_mutex);
    if (!m_queue.empty()) {
        m_ready = true;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { work(); });
        m_wake.notify_all();
    }
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    failedName = m_failedName;
    error = m_error;
    return m_failedName.isEmpty();
}

bool PartFlusher::failedYet() const
{
    std::lock_guard lock(m_mutex);
    return !m_failedName.isEmpty();
}

void PartFlusher::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || (m_ready && !m_queue.empty()); });
        if (m_queue.empty()) // closing, and nothing left
            return;
        // The newest part first: on file systems that keep a journal of
        // their metadata, its flush commits the older parts' metadata too,
        // which then costs almost nothing (a set of clones, written in a
        // millisecond each, would otherwise wait for one commit per part).
        std::deque<Pending> batch;
        batch.swap(m_queue);
        m_waitingBytes = 0;
        m_flushing = batch.size();
        m_busy = true;
        m_ready = false;
        // Parts of a run that failed or ends without finish() are only closed.
        const bool abandoned = m_closing || !m_failedName.isEmpty();
        lock.unlock();
        QString failedName;
        int error = 0;
#ifdef SYNC_FILE_RANGE_WRITE
        // Every part's writeback under way before the first flush waits.
        if (!abandoned) {
            for (const Pending& part : batch) {
                if (!part.cloned)
                    ::sync_file_range(part.file->fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
            }
        }
#endif
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            SysFile& file = *it->file;
            const bool done = abandoned || !failedName.isEmpty()
                ? file.close()
                : file.flush() && file.setMode(it->mode) && file.close();
            if (!done && failedName.isEmpty() && !abandoned) {
                failedName = it->name;
                error = file.error();
            }
        }
        batch.clear();
        lock.lock();
        if (!failedName.isEmpty() && m_failedName.isEmpty()) {
            m_failedName = failedName;
            m_error = error;
        }
        m_busy = false;
        m_flushing = 0;
        m_room.notify_all();
        if (m_queue.empty())
            m_idle.notify_all();
    }
}
