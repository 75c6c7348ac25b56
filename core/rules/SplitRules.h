#pragma once

#include "ChecksumFile.h"
#include "CopyRange.h"
#include "Folder.h"
#include "PartSet.h"
#include "RunResult.h"
#include "VolumeProbe.h"

#include <QList>
#include <QString>

// What a split into a folder comes to, found before anything is written.
struct SplitFolderPlan {
    RunResult refusal;        // Finished: the split may go on
    QList<SetEntry> oldSet;   // the set of that name there now
    bool keepOldSet = true;   // room for both sets: the old one stays until the new one is complete
    VolumeInfo volume;        // the folder's file system, as the copy may use it
    // The old set's checksum file (status Read), removed with the old set;
    // Absent where there is none or the file of that name is not one,
    // which then stays.
    ChecksumRead oldChecksums;
};

// The rules of a split of source (opened: its status) into baseFileName's
// set in folder, in the order they are told: more than 9999 parts
// (TooManyParts); a part's name longer than the folder takes (CreatePart,
// ENAMETOOLONG); an old entry that is the source itself under another name
// (OwnPart); an old entry this user may not remove or replace, such as
// another user's file in a sticky folder or a folder with content
// (InTheWay); with checksums, a checksum file's name too long for the
// folder (CreatePart, ENAMETOOLONG) or a file under it that is not this
// set's checksum file (ChecksumInTheWay); then FAT and free space (see
// checkSplitTarget). The plan and the run (under the set's lock) both ask
// this.
SplitFolderPlan planSplitFolder(const Folder& folder, const QString& baseFileName, const QString& sourceName,
                                const FileStatus& source, qint64 partSize, const CopyOptions& copy,
                                const VolumeProbe& volumes, bool checksums = false);
