#pragma once

#include "SysFile.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Puts finished parts on the disk in a thread of its own while the next
// part is copied: each part is flushed (fdatasync), given its mode and
// closed there, so a part's writeback overlaps the copy of the next one
// instead of holding the run up part by part. The run names its parts only
// after finish() said every one of them is on the disk.
class PartFlusher {
public:
    PartFlusher() = default;
    ~PartFlusher(); // waits for what was handed over
    PartFlusher(const PartFlusher&) = delete;
    PartFlusher& operator=(const PartFlusher&) = delete;

    // Hands over a written part (its name for a failure, the mode it gets).
    // A part that is a clone has only metadata to flush: it waits for the
    // next written part or for finish(), so that a set of clones is flushed
    // newest first in one go (see work()).
    void add(std::unique_ptr<SysFile> part, const QString& name, quint32 mode, bool cloned = false);
    // Waits until every part handed over is flushed, has its mode and is
    // closed; false with the first failure's name and error.
    bool finish(QString& failedName, int& error);
    // A failure so far, without waiting: the run need not copy on.
    bool failedYet() const;

private:
    struct Pending {
        std::unique_ptr<SysFile> file;
        QString name;
        quint32 mode;
    };
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Pending> m_queue;
    bool m_busy = false;
    bool m_ready = false; // a written part waits, or finish() was called
    bool m_closing = false;
    QString m_failedName;
    int m_error = 0;
    std::thread m_thread;
};
