#include "CopyRange.h"

#include "SysFile.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <memory>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#endif
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {
// One kernel copy call moves at most this much, so a stop request and the
// progress bar are never more than a few milliseconds behind.
constexpr qint64 KernelChunk = 8 << 20;
// A clone only links blocks, so even a large one takes a millisecond or so:
// one call per part of up to a gigabyte.
constexpr qint64 CloneChunk = 1 << 30;

enum class Step { Copied, Unsupported, Failed };

// Where the next hole of the input starts and where its next data starts,
// from inOffset on; false where the system cannot tell.
struct Extent {
    qint64 dataStart;
    qint64 holeStart;
};
bool nextExtent(SysFile& in, qint64 inOffset, Extent& extent)
{
#ifdef SEEK_DATA
    const off_t data = ::lseek(in.fd(), off_t(inOffset), SEEK_DATA);
    if (data < 0) {
        if (errno != ENXIO)
            return false;
        const FileStatus now = in.currentStatus();
        if (now.kind != FileKind::Regular)
            return false;
        extent.dataStart = extent.holeStart = qMax<qint64>(inOffset, now.size);
        return true;
    }
    const off_t hole = ::lseek(in.fd(), data, SEEK_HOLE);
    if (hole < 0)
        return false;
    extent.dataStart = data;
    extent.holeStart = hole;
    return true;
#else
    Q_UNUSED(in);
    Q_UNUSED(inOffset);
    Q_UNUSED(extent);
    return false;
#endif
}

// Every run flushes what it wrote before it names it. Asking the disk to
// start writing each stretch of PushEvery bytes once it is written lets it
// write while the copy goes on, instead of all of it in the flush at the
// end; errors are left to that flush. The stretches are fixed by the
// output's offsets alone, so the many small copies of a join's parts into
// one result push it as one long copy does.
constexpr qint64 PushEvery = 8 << 20;
void pushToDisk(SysFile& out, qint64 from, qint64 to)
{
    const qint64 done = to / PushEvery * PushEvery;
    const qint64 start = from / PushEvery * PushEvery;
    if (done <= start)
        return;
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(out.fd(), off64_t(start), off64_t(done - start), SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(out);
#endif
}

// A hole skipped still counts for the digest of the data: as its zeros.
void feedZeros(const CopyOptions& options, qint64 n)
{
    static const QByteArray zeros(64 << 10, '\0');
    for (; n > 0; n -= qMin<qint64>(n, zeros.size()))
        options.onData(zeros.constData(), qMin<qint64>(n, zeros.size()));
}

// Copies the range stretch of data by stretch of data with copyData, and
// skips the holes of a sparse input: the output gets a hole there by not
// being written, and a resize where the range ends in one, so it reads the
// same zeros. copyData(chunk, stop) copies up to chunk bytes at the current
// offsets and returns how many, or 0 with stop set to how the whole copy
// ends (Failed with the outcome filled in, or Unsupported to hand the rest
// to another path).
template <typename CopyData>
Step copySkippingHoles(SysFile& in, qint64& inOffset, SysFile& out, qint64& outOffset, qint64& remaining,
                       qint64 maxChunk, const CopyProgress& progress, CopyOutcome& outcome, CopyData&& copyData,
                       const CopyOptions& options)
{
    bool endsInHole = false;
    const auto finish = [&](Step step) {
        if (endsInHole && step != Step::Failed && !out.resize(outOffset)) {
            outcome.status = CopyOutcome::WriteFailed;
            outcome.error = out.error();
            return Step::Failed;
        }
        return step;
    };
    const auto advance = [&](qint64 n, bool data) {
        pushToDisk(out, outOffset, outOffset + n);
        if (!data && options.onData)
            feedZeros(options, n);
        inOffset += n;
        outOffset += n;
        remaining -= n;
        outcome.copied += n;
        if (progress && !progress(n)) {
            outcome.status = CopyOutcome::Cancelled;
            return false;
        }
        return true;
    };
    // Holes are looked for only in files that had fewer blocks than bytes
    // when they were opened, and once per stretch of data: on some file
    // systems (tmpfs) finding the next hole walks every page up to it.
    bool holesKnown = in.statusAtOpen().sparse();
    Extent extent{-1, -1};
    while (remaining > 0) {
        qint64 chunk = qMin(remaining, maxChunk);
        if (holesKnown && inOffset >= extent.holeStart)
            holesKnown = nextExtent(in, inOffset, extent);
        if (holesKnown) {
            if (extent.dataStart > inOffset) {
                const FileStatus now = in.currentStatus();
                if (now.kind != FileKind::Regular || inOffset >= now.size) {
                    outcome.status = CopyOutcome::EndOfInput; // it shrank meanwhile
                    return Step::Failed;
                }
                const qint64 hole = std::min({extent.dataStart - inOffset, remaining, now.size - inOffset});
                endsInHole = true;
                if (!advance(hole, false))
                    return Step::Failed;
                continue;
            }
            chunk = qMin(chunk, extent.holeStart - inOffset);
        }
        Step stop = Step::Failed;
        const qint64 n = copyData(chunk, stop);
        if (n <= 0)
            return finish(stop);
        endsInHole = false;
        if (!advance(n, true))
            return Step::Failed;
    }
    return finish(Step::Copied);
}

#ifdef Q_OS_LINUX
// What the kernel copied or cloned is read once more, from the input, for
// options.onData. Against the read/write path with the hash on its buffer
// this measured neither faster nor slower beyond its spread (the checksums
// case in docs/benchmarks.md); it keeps one way of copying with and without
// a digest.
bool readBack(SysFile& in, qint64 offset, qint64 length, const CopyOptions& options, std::unique_ptr<char[]>& buffer,
              CopyOutcome& outcome)
{
    if (!buffer)
        buffer.reset(new char[size_t(options.bufferSize)]);
    for (qint64 done = 0; done < length;) {
        const qint64 got = in.readAt(buffer.get(), qMin(options.bufferSize, length - done), offset + done);
        if (got <= 0) {
            outcome.status = got < 0 ? CopyOutcome::ReadFailed : CopyOutcome::EndOfInput;
            outcome.error = got < 0 ? in.error() : 0;
            return false;
        }
        options.onData(buffer.get(), got);
        done += got;
    }
    return true;
}

// Copies with a kernel call, call(chunk) at the current offsets (-1 and
// errno on failure). The kernel refuses some pairs of files (other file
// systems, pipes and devices, old kernels) or returns 0 where data remains;
// the next path then takes over. Errors that say nothing about which side
// failed are also left to the later paths, which report them against the
// right file.
template <typename Call>
Step kernelCopyWith(SysFile& in, qint64& inOffset, SysFile& out, qint64& outOffset, qint64& remaining,
                    const CopyProgress& progress, CopyOutcome& outcome, const CopyOptions& options, Call&& call)
{
    std::unique_ptr<char[]> buffer;
    const auto copyData = [&](qint64 chunk, Step& stop) -> qint64 {
        for (;;) {
            const ssize_t n = call(chunk);
            if (n > 0 && options.onData && !readBack(in, inOffset, n, options, buffer, outcome)) {
                stop = Step::Failed;
                return 0;
            }
            if (n > 0)
                return n;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) {
                outcome.status = CopyOutcome::WriteFailed;
                outcome.error = errno;
                stop = Step::Failed;
            } else {
                stop = Step::Unsupported;
            }
            return 0;
        }
    };
    return copySkippingHoles(in, inOffset, out, outOffset, remaining, KernelChunk, progress, outcome, copyData,
                             options);
}

Step kernelCopy(SysFile& in, qint64& inOffset, SysFile& out, qint64& outOffset, qint64& remaining,
                const CopyProgress& progress, CopyOutcome& outcome, const CopyOptions& options)
{
    return kernelCopyWith(in, inOffset, out, outOffset, remaining, progress, outcome, options, [&](qint64 chunk) {
        loff_t inOff = loff_t(inOffset);
        loff_t outOff = loff_t(outOffset);
        const ssize_t n = ::copy_file_range(in.fd(), &inOff, out.fd(), &outOff, size_t(chunk), 0);
        const int error = errno;
        if (n < 0 && outcome.copied == 0 && (error == EXDEV || error == EOPNOTSUPP || error == ENOSYS))
            outcome.copyFileRangeRefused = true;
        errno = error;
        return n;
    });
}

// Between two file systems the kernel refuses copy_file_range (EXDEV) but
// still moves the data from one page cache to the other with sendfile: one
// copy of each byte where read/write makes two. Its writes go through a
// pipe's pages, so they are small, as the read/write path's are. sendfile
// writes at the output's file position, which is set before each call
// (holes move the offsets without writing).
Step sendfileCopy(SysFile& in, qint64& inOffset, SysFile& out, qint64& outOffset, qint64& remaining,
                  const CopyProgress& progress, CopyOutcome& outcome, const CopyOptions& options)
{
    return kernelCopyWith(in, inOffset, out, outOffset, remaining, progress, outcome, options, [&](qint64 chunk) {
        if (::lseek(out.fd(), off_t(outOffset), SEEK_SET) != off_t(outOffset))
            return ssize_t(-1);
        off_t inOff = off_t(inOffset);
        return ::sendfile(out.fd(), in.fd(), &inOff, size_t(chunk));
    });
}

// Shares the input's blocks with the output where both offsets are whole
// blocks and the range is too, or ends where the input does. A clone says
// nothing of how much it shared, so an input that shrank meanwhile is
// caught by looking at its size afterwards.
Step cloneBlocks(SysFile& in, qint64& inOffset, SysFile& out, qint64& outOffset, qint64& remaining,
                 qint64 blockSize, const CopyProgress& progress, CopyOutcome& outcome, const CopyOptions& options)
{
    std::unique_ptr<char[]> buffer;
    const qint64 inputEnd = in.statusAtOpen().size;
    if (inOffset % blockSize != 0 || outOffset % blockSize != 0
        || (remaining % blockSize != 0 && inOffset + remaining != inputEnd))
        return Step::Unsupported;
    while (remaining > 0) {
        const qint64 chunk = qMin(remaining, CloneChunk);
        file_clone_range range{in.fd(), quint64(inOffset), quint64(chunk), quint64(outOffset)};
        if (::ioctl(out.fd(), FICLONERANGE, &range) != 0) {
            if (errno == EINTR)
                continue;
            outcome.cloneRefused = true;
            return Step::Unsupported;
        }
        const FileStatus now = in.currentStatus();
        if (now.kind != FileKind::Regular || now.size < inOffset + chunk) {
            outcome.status = CopyOutcome::EndOfInput;
            return Step::Failed;
        }
        // What was cloned is read once, from the input, for the digest.
        if (options.onData && !readBack(in, inOffset, chunk, options, buffer, outcome))
            return Step::Failed;
        inOffset += chunk;
        outOffset += chunk;
        remaining -= chunk;
        outcome.copied += chunk;
        if (progress && !progress(chunk)) {
            outcome.status = CopyOutcome::Cancelled;
            return Step::Failed;
        }
    }
    return Step::Copied;
}
#endif
}

CopyOutcome copyRange(SysFile& in, qint64 inOffset, SysFile& out, qint64 outOffset, qint64 length,
                      const CopyOptions& options, const CopyProgress& progress)
{
    CopyOutcome outcome;
    qint64 remaining = length;

#ifdef Q_OS_LINUX
    if (options.allowKernelCopy && options.cloneBlockSize > 0 && remaining > 0) {
        const Step step =
            cloneBlocks(in, inOffset, out, outOffset, remaining, options.cloneBlockSize, progress, outcome, options);
        outcome.cloned = step == Step::Copied;
        if (step != Step::Unsupported)
            return outcome;
    }
    if (options.allowKernelCopy) {
        if (options.tryCopyFileRange) {
            switch (kernelCopy(in, inOffset, out, outOffset, remaining, progress, outcome, options)) {
            case Step::Copied: return outcome;
            case Step::Failed: return outcome;
            case Step::Unsupported: break;
            }
        }
        switch (sendfileCopy(in, inOffset, out, outOffset, remaining, progress, outcome, options)) {
        case Step::Copied: return outcome;
        case Step::Failed: return outcome;
        case Step::Unsupported: break;
        }
    }
#endif

    const qint64 bufferSize = qMax<qint64>(1, qMin(options.bufferSize, remaining));
    std::unique_ptr<char[]> buffer(new char[size_t(bufferSize)]);
    const auto readWrite = [&](qint64 chunk, Step& stop) -> qint64 {
        const qint64 got = in.readAt(buffer.get(), chunk, inOffset);
        if (got < 0) {
            outcome.status = CopyOutcome::ReadFailed;
            outcome.error = in.error();
        } else if (got == 0) {
            outcome.status = CopyOutcome::EndOfInput;
        } else if (!out.writeAllAt(buffer.get(), got, outOffset)) {
            outcome.status = CopyOutcome::WriteFailed;
            outcome.error = out.error();
        } else {
            if (options.onData)
                options.onData(buffer.get(), got);
            return got;
        }
        stop = Step::Failed;
        return 0;
    };
    copySkippingHoles(in, inOffset, out, outOffset, remaining, bufferSize, progress, outcome, readWrite, options);
    return outcome;
}
