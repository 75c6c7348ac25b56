#pragma once

#include "CopyRange.h"
#include "PartSet.h"
#include "RunResult.h"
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
};

// The file a request writes: result, or result's file name in the target folder.
QString joinDestination(const JoinRequest& request);

// The join of the parts a survey of result found, numbered 1 to its count.
JoinRequest joinRequestFor(const QString& result, const SetSurvey& survey, const CopyOptions& copy = {});

// True when a survey shows what another one showed: the same count, total
// and, part by part, the same size. Entries are compared by their suffix,
// so an edited result name whose set has the very same figures still matches.
bool sameFigures(const SetSurvey& shown, const SetSurvey& now);

// Writes parts 1..n, each exactly its surveyed size, into a temporary file
// beside the destination (joinDestination), and gives it the result's name only when everything
// was copied and the file closed cleanly. A part shorter or longer than
// surveyed fails the run (Changed). A result that is replaced is flushed
// to disk first, so a power cut leaves the old file or the new one. Another
// run on the same set is refused (InUse) before anything is written, and
// temporaries of this result left by a join that was killed are removed.
// On any failure or stop the temporary file is removed and a file that had
// the destination's name is left untouched. Everything that concerns the
// written file (its lock, the space and FAT checks, the temporaries, the
// replace) follows the destination; the set's own lock is held as well, so
// no split rewrites the parts while they are read. The temporary stays
// private (0600) until it gets its final mode just before the rename: see
// JoinJob.cpp for how modes and owners are chosen so that no data becomes
// more readable.
RunResult joinParts(const JoinRequest& request, RunControl& control);

// Removes parts 1..n of partsBase that are still the files the join read
// (joined[n - 1], the identity of what it opened). A part replaced since is
// left; a part that is a link is removed as a link, its target stays.
// Returns Finished, or DeletePart naming the first part that could not be
// removed.
RunResult deleteJoinedParts(const QString& partsBase, const QList<FileIdentity>& joined);

// Why a join cannot write result: it is a folder (EISDIR), a named pipe,
// socket or device (NotRegular), or one of its own parts 1..partCount under
// another name (EINVAL). Finished when it can. The
// window asks this before the overwrite question; joinParts asks again.
// The parts are partsBase.dd0001, ...; empty: result's own.
RunResult joinTargetRefusal(const QString& result, qint64 partCount, const QString& partsBase = QString());

// The first of parts 1..count of the survey that the join could not open:
// missing (ENOENT) or a folder (EISDIR), as OpenPart; Finished when every
// one is there as a file. The window asks this before the overwrite
// question, so a set with a gap fails before anything is asked.
RunResult missingPartRefusal(const QString& result, const SetSurvey& survey);

// The start of every temporary name used while joining into result (a
// random part and ".parzello-tmp" follow). The whole name fits 255 bytes,
// and it can never belong to a part set (it does not end in ".dd" and four
// characters).
QString joinTemporaryPrefix(const QString& result);
