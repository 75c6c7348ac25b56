#pragma once

#include "PartSet.h"
#include "RunResult.h"
#include "VolumeProbe.h"

#include <QList>

struct FileStatus;

// Largest file a FAT drive can hold.
inline constexpr qint64 FatLargestFile = 4294967295LL;

// Bytes the parts of a split take on disk when every byte is written: each
// part is rounded up to whole blocks.
qint64 splitDiskSize(qint64 total, qint64 partSize, qint64 blockSize);

// Checks, before a split deletes the old set, that the parts' folder (info)
// can hold them: FAT takes no part of 4 GiB or more, and the free space
// plus what deleting the old set frees must cover the parts. On a file
// system whose copies share blocks (and with the kernel's copy allowed),
// parts of whole blocks are clones and need no space: the copy itself
// reports a full disk there. Other part sizes are copied and counted, and
// removing an old set there is taken to free nothing, as its parts may
// share the source's blocks. A sparse source is measured by the blocks it
// has, as every copy path keeps its holes. listBytes: a checksum file
// written beside the parts (0: none). Returns Finished or the refusal.
RunResult checkSplitTarget(const QString& source, const FileStatus& sourceStatus, qint64 partSize,
                           const QList<SetEntry>& oldSet, const VolumeInfo& info, bool kernelCopy,
                           qint64 listBytes = 0);

// Checks, before a join writes its temporary file, that the folder has
// room for the whole result beside whatever file has its name now (where
// blocks can be shared, for the parts that are copied, not cloned), and
// that a FAT drive is not given a result of 4 GiB or more (CreateResult
// with EFBIG). partAllocated: the bytes each part's blocks take (-1 where
// not known), as holes are kept.
RunResult checkJoinTarget(const QString& result, const QList<qint64>& partSizes, const QList<qint64>& partAllocated,
                          const VolumeInfo& info, bool kernelCopy);
