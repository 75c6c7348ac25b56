#include "TargetCheck.h"

#include "PartSizing.h"
#include "SysFile.h"


#include <cerrno>

namespace {
qint64 roundUp(qint64 bytes, qint64 block)
{
    return bytes <= 0 ? 0 : (bytes + block - 1) / block * block;
}

// What removing an entry gives back: a file's blocks, unless another name
// still holds them.
qint64 freedByRemoving(const SetEntry& entry)
{
    if (entry.own.kind != FileKind::Regular || entry.own.links != 1)
        return 0;
    return entry.own.allocated;
}

RunResult noSpace(const QString& name, qint64 needed, qint64 available)
{
    RunResult refused = RunResult::failed(RunResult::NoSpace, name, 0);
    refused.needed = needed;
    refused.available = available;
    return refused;
}

// The space check applies where the file system tells its free space.
bool spaceCounts(const VolumeInfo& info)
{
    return info.kind != VolumeInfo::Kind::Unknown && info.freeBytes >= 0;
}

// Where files can share blocks, the kernel's copy clones a range (which
// takes no new blocks) only where it starts at a whole block in both files
// and is whole blocks long or ends where its input ends; every other range
// is copied byte for byte and takes its blocks as anywhere else.
bool clones(const VolumeInfo& info, bool kernelCopy)
{
    return info.kind == VolumeInfo::Kind::SharesExtents && kernelCopy;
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

RunResult checkSplitTarget(const QString& source, const FileStatus& sourceStatus, qint64 partSize,
                           const QList<SetEntry>& oldSet, const VolumeInfo& info, bool kernelCopy,
                           qint64 listBytes)
{
    const qint64 total = sourceStatus.size;
    // The source of a split on a FAT drive is itself smaller than 4 GiB, so
    // this refuses a part size that can never work there, whatever the file.
    if (info.kind == VolumeInfo::Kind::Fat && partSize > FatLargestFile)
        return RunResult::failed(RunResult::FatPartTooLarge, source, 0);
    if (!spaceCounts(info))
        return {};
    // Parts of whole blocks, and a single part, are clones of the source.
    const qint64 count = partCountFor(total, partSize);
    if (clones(info, kernelCopy) && (partSize % info.blockSize == 0 || count <= 1))
        return {};

    const qint64 list = listBytes > 0 ? roundUp(listBytes, info.blockSize) : 0;
    qint64 needed = splitDiskSize(total, partSize, info.blockSize) + list;
    if (needed <= info.freeBytes)
        return {};
    // Every copy path keeps the holes of a sparse source: each part then
    // takes the source's blocks in its range and at most one block more.
    needed = qMin(needed, sourceStatus.allocated + count * info.blockSize + list);
    // An old part there may be a clone whose blocks the source still holds:
    // removing it need not free anything.
    qint64 freed = 0;
    if (info.kind != VolumeInfo::Kind::SharesExtents) {
        for (const SetEntry& entry : oldSet)
            freed += freedByRemoving(entry);
    }
    if (needed - freed > info.freeBytes)
        return noSpace(source, needed - freed, info.freeBytes);
    return {};
}

RunResult checkJoinTarget(const QString& result, const QList<qint64>& partSizes, const QList<qint64>& partAllocated,
                          const VolumeInfo& info, bool kernelCopy)
{
    qint64 total = 0;
    for (const qint64 size : partSizes)
        total += qMax<qint64>(0, size);
    // Parts carried on a FAT stick and joined there: the write would fail
    // only once 4 GiB are on the stick.
    if (info.kind == VolumeInfo::Kind::Fat && total > FatLargestFile)
        return RunResult::failed(RunResult::CreateResult, result, EFBIG);
    if (!spaceCounts(info))
        return {};
    // A part whose place in the result starts at a whole block is cloned
    // there; the block it ends in, if partly filled, is copied once the
    // next part is written into it. The other parts are copied.
    const bool cloning = clones(info, kernelCopy);
    QList<bool> copied(partSizes.size());
    qint64 written = 0;
    qint64 splitBlocks = 0;
    qint64 offset = 0;
    for (qsizetype i = 0; i < partSizes.size(); ++i) {
        const qint64 size = qMax<qint64>(0, partSizes[i]);
        copied[i] = !(cloning && offset % info.blockSize == 0);
        if (copied[i])
            written += size;
        else if (size % info.blockSize != 0 && i + 1 < partSizes.size())
            ++splitBlocks;
        offset += size;
    }
    qint64 needed = roundUp(written, info.blockSize) + splitBlocks * info.blockSize;
    if (needed <= info.freeBytes)
        return {};
    // Sparse parts (every copy path keeps holes): the result takes their
    // blocks, and a block more where a part ends inside one.
    qint64 allocated = splitBlocks * info.blockSize;
    for (qsizetype i = 0; i < partSizes.size(); ++i) {
        if (!copied[i])
            continue;
        const qint64 blocks = i < partAllocated.size() ? partAllocated[i] : -1;
        allocated += blocks < 0 ? roundUp(partSizes[i], info.blockSize)
                                : qMin(roundUp(partSizes[i], info.blockSize), blocks + info.blockSize);
    }
    needed = qMin(needed, allocated);
    if (needed > info.freeBytes)
        return noSpace(result, needed, info.freeBytes);
    return {};
}
