#pragma once

#include "Folder.h"
#include "SysFile.h"

// Puts a split's parts on the disk before the run names them. Where the
// folder's file system can be flushed in one call (see
// Folder::canFlushFileSystem), each part is only given its mode and closed
// as it is finished, and finish() flushes them all at once: the device then
// writes the set in one go, as `sync` after `split` does, where a flush of
// each part in turn waited for it once per part. Elsewhere each part is
// flushed before it is closed.
class PartFlusher {
public:
    explicit PartFlusher(const Folder& folder);

    // A part written in full: gives it its mode and closes it, flushed first
    // where parts are flushed one by one. false with part.error() set.
    bool close(SysFile& part, quint32 mode);
    // After the last part: every part closed so far is on the disk. false
    // with error() set.
    bool finish();
    int error() const { return m_error; }

private:
    const Folder& m_folder;
    const bool m_together;
    int m_error = 0;
};
