#include "CopyRange.h"

#include "SysFile.h"

#include <cerrno>
#include <memory>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {
// One kernel copy call moves at most this much, so a stop request and the
// progress bar are never more than a few milliseconds behind.
constexpr qint64 KernelChunk = 8 << 20;

#ifdef Q_OS_LINUX
enum class KernelStep { Copied, Unsupported, Failed };

// The kernel refuses some pairs of files (other file systems, special files,
// old kernels) or returns 0 where data remains; the read/write path then
// takes over. Errors that say nothing about which side failed are also left
// to that path, which reports them against the right file.
KernelStep kernelCopy(SysFile& in, qint64& inOffset, SysFile& out, qint64& remaining,
                      const CopyProgress& progress, CopyOutcome& outcome)
{
    while (remaining > 0) {
        loff_t off = loff_t(inOffset);
        const ssize_t n = ::copy_file_range(in.fd(), &off, out.fd(), nullptr,
                                            size_t(qMin(remaining, KernelChunk)), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) {
                outcome.status = CopyOutcome::WriteFailed;
                outcome.error = errno;
                return KernelStep::Failed;
            }
            return KernelStep::Unsupported;
        }
        if (n == 0)
            return KernelStep::Unsupported;
        inOffset += n;
        remaining -= n;
        outcome.copied += n;
        if (progress && !progress(n)) {
            outcome.status = CopyOutcome::Cancelled;
            return KernelStep::Failed;
        }
    }
    return KernelStep::Copied;
}
#endif
}

CopyOutcome copyRange(SysFile& in, qint64 inOffset, SysFile& out, qint64 length,
                      const CopyOptions& options, const CopyProgress& progress)
{
    CopyOutcome outcome;
    qint64 remaining = length;

#ifdef Q_OS_LINUX
    if (options.allowKernelCopy) {
        switch (kernelCopy(in, inOffset, out, remaining, progress, outcome)) {
        case KernelStep::Copied: return outcome;
        case KernelStep::Failed: return outcome;
        case KernelStep::Unsupported: break;
        }
    }
#endif

    const qint64 bufferSize = qMax<qint64>(1, qMin(options.bufferSize, remaining));
    std::unique_ptr<char[]> buffer(new char[size_t(bufferSize)]);
    while (remaining > 0) {
        const qint64 got = in.readAt(buffer.get(), qMin(bufferSize, remaining), inOffset);
        if (got < 0) {
            outcome.status = CopyOutcome::ReadFailed;
            outcome.error = in.error();
            return outcome;
        }
        if (got == 0) {
            outcome.status = CopyOutcome::EndOfInput;
            return outcome;
        }
        if (!out.writeAll(buffer.get(), got)) {
            outcome.status = CopyOutcome::WriteFailed;
            outcome.error = out.error();
            return outcome;
        }
        inOffset += got;
        remaining -= got;
        outcome.copied += got;
        if (progress && !progress(got)) {
            outcome.status = CopyOutcome::Cancelled;
            return outcome;
        }
    }
    return outcome;
}
