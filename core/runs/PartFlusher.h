#pragma once

#include "SysFile.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Puts finished parts on the disk in a thread of its own while the copy
// goes on: each part is flushed (fdatasync), given its mode and closed
// there. The run names its parts only after finish() said every one of them
// is on the disk.
//
// When a part is flushed depends on where its bytes came from. Copied from
// memory (the source was in the page cache), it is flushed at once, so its
// writeback overlaps the copy of the next part. Copied from the source's
// disk, it waits until a gigabyte of such parts is written (or 64 parts,
// each an open file; fewer where the process may open fewer files), and
// they are then given to the disk together. Writing while the source was
// still read made the reading wait where source and target share a disk
// (another partition, a loop image): cold 1 GiB splits into an XFS image
// took 2.06 s (median of 8) with every part flushed at once and 1.20 s this
// way, against 1.19 s for `split -b && sync`. A larger file still has its
// writeback overlap the copy of the next gigabyte.
enum class PartMade { Cloned, CopiedFromMemory, CopiedFromDisk };

class PartFlusher {
public:
    PartFlusher();
    ~PartFlusher(); // waits for what was handed over
    PartFlusher(const PartFlusher&) = delete;
    PartFlusher& operator=(const PartFlusher&) = delete;

    // Hands over a finished part (its name for a failure, the mode it gets,
    // the bytes written into it). A part that is a clone has only metadata
    // to flush: it waits for the next part flushed or for finish(), so that
    // a set of clones is flushed newest first in one go (see work()).
    // Waits while as many parts are open as may be, so that the next part
    // can still be opened.
    void add(std::unique_ptr<SysFile> part, const QString& name, quint32 mode, PartMade made, qint64 written);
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
        bool cloned;
    };
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::condition_variable m_room; // parts were closed
    std::deque<Pending> m_queue;
    qint64 m_waitingBytes = 0; // written into the parts in m_queue
    size_t m_flushing = 0;     // parts taken from m_queue and not yet closed
    size_t m_openAtMost = 1;   // parts held open at once
    bool m_busy = false;
    bool m_ready = false; // a written part waits, or finish() was called
    bool m_closing = false;
    QString m_failedName;
    int m_error = 0;
    std::thread m_thread;
};
