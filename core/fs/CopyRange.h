#pragma once

#include <QtGlobal>
#include <functional>

class SysFile;

struct CopyOptions {
    // Let the kernel copy (copy_file_range, clones) where it can; off forces
    // the read/write path everywhere.
    bool allowKernelCopy = true;
    // Buffer of the read/write path (other file systems, pipes). The page
    // cache takes its blocks in the size of the writes: large writes wait
    // for as much contiguous memory, which a machine whose free memory is
    // fragmented, or handed back to a host, is slow to find.
    // docs/benchmarks.md ("Why 256 KiB") says how this size was chosen.
    qint64 bufferSize = 256 << 10;
    // Block size of a file system whose files can share blocks (XFS with
    // reflink, btrfs); 0 where they cannot. A range whose offsets and length
    // are whole blocks (or whose end is the input's end) is then cloned in
    // one call instead of copied.
    qint64 cloneBlockSize = 0;
    // Off once the kernel refused copy_file_range between the run's two
    // folders (another file system): each part would only be refused again.
    bool tryCopyFileRange = true;
    // Sees every byte copied, in order, as it was read (a hole as zeros),
    // for a digest of the data: on the read/write path from its buffer;
    // after a kernel copy or a clone the range is read once more from the
    // input for it.
    std::function<void(const char* data, qint64 size)> onData;
};

struct CopyOutcome {
    enum Status { Done, EndOfInput, ReadFailed, WriteFailed, Cancelled };
    Status status = Done;
    qint64 copied = 0;
    int error = 0;
    // A clone was tried and refused: the rest of the run should not ask again.
    // The whole range was cloned: nothing was written, only blocks shared.
    bool cloned = false;
    bool cloneRefused = false;
    // copy_file_range was refused for these two files as such (EXDEV and
    // the like), before anything was copied.
    bool copyFileRangeRefused = false;
};

// Called after each block with the bytes of that block; returning false
// stops the copy (the caller was asked to stop).
using CopyProgress = std::function<bool(qint64 bytes)>;

// Copies up to length bytes from in, starting at inOffset, to out at
// outOffset. Stops early, with EndOfInput, when the input ends first.
// Reports which side failed, with the error number.
CopyOutcome copyRange(SysFile& in, qint64 inOffset, SysFile& out, qint64 outOffset, qint64 length,
                      const CopyOptions& options, const CopyProgress& progress);
