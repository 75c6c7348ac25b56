#include "TargetCheck.h"

#include "PartSizing.h"
#include "SysFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <sys/types.h>

namespace {
qint64 roundUp(qint64 bytes, qint64 block)
{
    return bytes <= 0 ? 0 : (bytes + block - 1) / block * block;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).path();
}

#ifdef Q_OS_WIN
// Windows reports no block counts here: a file takes its size.
qint64 blocksOf(const struct _stat64& st) { return st.st_size; }
#else
qint64 blocksOf(const struct stat& st) { return qint64(st.st_blocks) * 512; }
#endif

// What the file at path takes on disk (links followed), or -1.
qint64 allocatedAt(const QString& path)
{
#ifdef Q_OS_WIN
    struct _stat64 st;
    if (::_wstat64(path.toStdWString().c_str(), &st) != 0)
        return -1;
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
#endif
    return blocksOf(st);
}

qint64 allocatedOf(const SysFile& file)
{
#ifdef Q_OS_WIN
    struct _stat64 st;
    if (::_fstat64(file.fd(), &st) != 0)
        return -1;
#else
    struct stat st;
    if (::fstat(file.fd(), &st) != 0)
        return -1;
#endif
    return blocksOf(st);
}

// What removing an entry gives back: a file's blocks, unless another name
// still holds them.
qint64 freedByRemoving(const SetEntry& entry)
{
#ifdef Q_OS_WIN
    return entry.size;
#else
    struct stat st;
    if (::lstat(QFile::encodeName(entry.path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return 0;
    return blocksOf(st);
#endif
}

RunResult noSpace(const QString& name, qint64 needed, qint64 available)
{
    RunResult refused = RunResult::failed(RunResult::NoSpace, name, 0);
    refused.needed = needed;
    refused.available = available;
    return refused;
}

// The space check applies where every byte written takes a block.
bool spaceCounts(const VolumeInfo& info, bool kernelCopy)
{
    if (info.kind == VolumeInfo::Kind::Unknown || info.freeBytes < 0)
        return false;
    return !(info.kind == VolumeInfo::Kind::SharesExtents && kernelCopy);
}
}

qint64 splitDiskSize(qint64 total, qint64 partSize, qint64 blockSize)
{
    const qint64 count = partCountFor(total, partSize);
    if (count == 0)
        return 0;
    const qint64 last = total - (count - 1) * partSize;
    return (count - 1) * roundUp(partSize, blockSize) + roundUp(last, blockSize);
}

RunResult checkSplitTarget(const QString& source, SysFile& sourceFile, qint64 partSize,
                           const QList<SetEntry>& oldSet, const VolumeProbe& volumes, bool kernelCopy)
{
    const qint64 total = sourceFile.size();
    const QString folder = folderOf(source);
    VolumeInfo info = volumes.volumeOf(folder);
    // The source of a split on a FAT drive is itself smaller than 4 GiB, so
    // this refuses a part size that can never work there, whatever the file.
    if (info.kind == VolumeInfo::Kind::Fat && partSize > FatLargestFile)
        return RunResult::failed(RunResult::FatPartTooLarge, source, 0);
    // Blocks are shared only with a source on the same file system.
    if (info.kind == VolumeInfo::Kind::SharesExtents && !(identityOf(sourceFile).device == identityOf(folder).device))
        info.kind = VolumeInfo::Kind::Ordinary;
    if (!spaceCounts(info, kernelCopy))
        return {};

    qint64 needed = splitDiskSize(total, partSize, info.blockSize);
    if (needed <= info.freeBytes)
        return {};
    // The kernel's copy keeps the holes of a sparse source: each part then
    // takes the source's blocks in its range and at most one block more.
    if (kernelCopy) {
        const qint64 allocated = allocatedOf(sourceFile);
        if (allocated >= 0)
            needed = qMin(needed, allocated + partCountFor(total, partSize) * info.blockSize);
    }
    qint64 freed = 0;
    for (const SetEntry& entry : oldSet)
        freed += freedByRemoving(entry);
    if (needed - freed > info.freeBytes)
        return noSpace(source, needed - freed, info.freeBytes);
    return {};
}

RunResult checkJoinTarget(const QString& result, const QList<qint64>& partSizes, const VolumeProbe& volumes,
                          bool kernelCopy)
{
    const VolumeInfo info = volumes.volumeOf(folderOf(result));
    qint64 total = 0;
    for (const qint64 size : partSizes)
        total += qMax<qint64>(0, size);
    // Parts carried on a FAT stick and joined there: the write would fail
    // only once 4 GiB are on the stick.
    if (info.kind == VolumeInfo::Kind::Fat && total > FatLargestFile)
        return RunResult::failed(RunResult::CreateResult, result, EFBIG);
    if (!spaceCounts(info, kernelCopy))
        return {};
    qint64 needed = roundUp(total, info.blockSize);
    if (needed <= info.freeBytes)
        return {};
    if (kernelCopy) {
        // Sparse parts: the result takes their blocks, and a block more
        // where a part ends inside one.
        qint64 allocated = 0;
        for (qsizetype i = 0; i < partSizes.size(); ++i) {
            const qint64 blocks = allocatedAt(partFileName(result, i + 1));
            allocated += blocks < 0 ? roundUp(partSizes[i], info.blockSize)
                                    : qMin(roundUp(partSizes[i], info.blockSize), blocks + info.blockSize);
        }
        needed = qMin(needed, allocated);
    }
    if (needed > info.freeBytes)
        return noSpace(result, needed, info.freeBytes);
    return {};
}
