#pragma once

#include "CopyRange.h"
#include "Folder.h"
#include "RunControl.h"
#include "VolumeProbe.h"

#include <QString>
#include <memory>

struct SplitRequest {
    QString source;       // also the base name of the parts, unless targetFolder is set
    qint64 maxPartSize;   // at least 1
    CopyOptions copy;
    std::shared_ptr<const VolumeProbe> volumes = nullptr; // null: the real file systems
    // Where the parts go; empty: beside the source.
    QString targetFolder = {};
    // That folder as the plan opened it; null: the run opens it.
    std::shared_ptr<const Folder> target = nullptr;
    // Write the set's checksum file (see ChecksumFile.h) with the parts.
    bool checksums = false;
};

// The base name of the parts a request writes: the source itself, or the
// source's file name in the target folder.
QString splitBaseName(const SplitRequest& request);

// Writes source.dd0001, ... of maxPartSize bytes each (the last holds the
// rest; an empty source writes none) in place of an old part set, in the
// parts' folder as opened once (request.target, or opened at the start):
// every name is created, renamed and removed relative to that folder, so a
// folder renamed or swapped for a link meanwhile redirects nothing. Before
// anything is deleted the run takes the set's lock (another run on it:
// InUse), removes this user's split temporaries a killed run left, and
// checks the folder again with the plan's rules (planSplitFolder). The parts
// are written under hidden temporary names, put on the disk (see
// PartFlusher) and named only once the last one is complete (see
// SplitStaging). Where the folder has room for both sets the old one stays
// until then; where it has not, it is deleted first. A source whose size,
// modification time, change time, device or inode differs after the last
// part from what it was at the start fails the run (Changed). A stop or a
// failure removes what the run wrote, and the result's oldSet says whether
// the old set is still there. The old set's checksum file goes with the old
// set, before any of its parts; with request.checksums the new one is
// written under a temporary name and takes its name only once the last part
// has its own, so a split stopped, failed or killed at any point leaves no
// checksum file, or one that matches the parts named.
RunResult splitFile(const SplitRequest& request, RunControl& control);
