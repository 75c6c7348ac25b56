#pragma once

#include "CopyRange.h"
#include "RunResult.h"
#include "VolumeProbe.h"

#include <QString>
#include <memory>

struct SplitRequest {
    QString source;       // also the base name of the parts
    qint64 maxPartSize;   // at least 1
    CopyOptions copy;
    std::shared_ptr<const VolumeProbe> volumes = nullptr; // null: the real file systems
};

// Removes an old part set of the source, then writes source.dd0001, ... of
// maxPartSize bytes each (the last holds the rest; an empty source writes
// none). Before anything is deleted the run takes the set's lock (another
// run on it: InUse) and checks the folder (FAT: FatPartTooLarge; too
// little free space: NoSpace). A source whose size, modification time,
// change time, device or inode differs after the last part from what it
// was at the start fails the run (Changed). Parts get the source's read
// and write bits, masked by the umask. Parts written before a failure or a stop stay on disk.
RunResult splitFile(const SplitRequest& request, RunControl& control);
