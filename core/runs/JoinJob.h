#pragma once

#include "ChecksumFile.h"
#include "CopyRange.h"
#include "Folder.h"
#include "PartSet.h"
#include "RunControl.h"
#include "VolumeProbe.h"

#include <QList>
#include <QString>
#include <memory>

struct JoinRequest {
    QString result;            // the file to create; its parts are result.dd0001, ...
    QList<qint64> partSizes;   // from the survey: part n's size at index n - 1, -1 where it found none
    CopyOptions copy;
    std::shared_ptr<const VolumeProbe> volumes; // null: the real file systems
    // Where the result is written, under result's file name; empty: beside
    // the parts. The parts are always read from result's own folder.
    QString targetFolder = {};
    // Once the result is on the disk under its name, delete the parts that
    // were read (see deleteJoinedParts).
    bool deleteParts = false;
    // The parts' folder and the result's folder as the plan opened them;
    // null: the run opens them.
    std::shared_ptr<const Folder> partsFolder = nullptr;
    std::shared_ptr<const Folder> destinationFolder = nullptr;
    // The bytes each part's blocks take, as the survey saw them (-1 unknown).
    QList<qint64> partAllocated = {};
    // What had the destination's name when the plan was made (a link not
    // followed), which the user agreed to replace, or nothing: only that is
    // replaced. Without a plan, what the run finds there.
    bool planned = false;
    FileStatus plannedExisting = {};
    // The set's checksum file as the plan read it: with status Read every
    // part, and the result where it is listed, is checked against it as it
    // is copied, and delete-after-join removes it with the parts.
    ChecksumRead checksums = {};
};

// The file a request writes: result, or result's file name in the target folder.
QString joinDestination(const JoinRequest& request);

// Writes parts 1..n, each exactly its surveyed size, into a temporary file
// in the destination's folder, and gives it the result's name only when
// everything was copied, flushed to disk and the file closed cleanly. The
// parts are opened relative to their folder and the temporary is created,
// renamed and removed relative to the destination's folder, both as opened
// once, so a folder renamed or swapped for a link meanwhile redirects
// nothing. A part shorter or longer than surveyed fails the run (Changed).
// Another run on the same set is refused (InUse) before anything is
// written, this user's temporaries left by a join that was killed are
// removed, and the destination is checked again with the plan's rules
// (planJoinFolders). On any failure or stop the temporary file is removed
// and a file that had the destination's name is left untouched. The
// temporary stays private (0600) until it gets its final mode just before
// the rename: see JoinJob.cpp for how modes and owners are chosen so that
// no data becomes more readable. With request.checksums read, a part
// whose digest differs from the listed one fails the run naming it
// (Damaged), and so does a result whose digest differs from the whole
// file's, before it takes its name.
RunResult joinParts(const JoinRequest& request, RunControl& control);

// Removes parts 1..n of baseFileName in folder that are still the entries
// the join read (joined[n - 1]: the file, or the link it was reached
// through, with its identity and change time). A part replaced or written
// to since is left; a part that is a link is removed as a link, its target
// stays. Returns Finished (with keptParts counting the parts left and
// deletedParts the names removed), or
// DeletePart naming the first part that could not be removed.
RunResult deleteJoinedParts(const Folder& folder, const QString& baseFileName, const QList<FileStatus>& joined);
