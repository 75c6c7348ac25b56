#pragma once

#include "JoinJob.h"
#include "JoinRules.h"
#include "PartSet.h"
#include "SetFindings.h"

#include <QString>

// The name a set is joined into, taken from one of its parts: the part's
// name without ".dd" and its four characters; empty for a shorter name.
QString baseNameOfPart(const QString& partName);

// The set a name typed on the join page stands for: a part's name gives its
// set's base name, as the dialog does; any other name is the result itself.
QString joinBaseForTyped(const QString& typed);

// Why a survey cannot be shown as a set to join: one of its entries is a
// named pipe, device or socket (NotRegular, naming it), or cannot be looked
// at (OpenPart, with why). Finished otherwise.
RunResult surveyRefusal(const SetSurvey& survey);

// The join of the parts a survey of result found, numbered 1 to its count.
JoinRequest joinRequestFor(const QString& result, const SetSurvey& survey, const CopyOptions& copy = {});

// True when a survey shows what another one showed: the same count, total
// and, part by part, the same size. Entries are compared by their suffix,
// so an edited result name whose set has the very same figures still matches.
bool sameFigures(const SetSurvey& shown, const SetSurvey& now);

// The first of parts 1..count of the survey that the join could not open:
// missing (ENOENT) or a folder (EISDIR), as OpenPart; Finished when every
// one is there as a file.
RunResult missingPartRefusal(const QString& result, const SetSurvey& survey);

// What pressing Start on the join page (or a batch join) comes to.
struct JoinStart {
    enum Kind {
        Run,                // request is ready to start
        AskBeforeReplacing, // a file has the result's name: ask, then run request
        ChangedSinceShown,  // the set is not what the page shows: show now, start nothing
        Refused,            // refusal says why, before anything is asked
        NothingToJoin,      // the page shows no set with a byte in it
    };
    Kind kind = NothingToJoin;
    SetSurvey now;       // the set as it is at Start
    SetFindings findings; // what its parts tell (gaps refuse; short and empty parts warn)
    RunResult refusal;
    JoinRequest request;
    FileStatus existing; // what has the destination's name (AskBeforeReplacing)
    QString destination; // the file the join writes: the result's name in the target folder, if one is set
    ChecksumRead checksums; // the set's checksum file, as read at Start (Absent: none, or not asked for)
};

// The set is surveyed at Start, once, in the parts' folder as opened then.
// With shown (the page's survey), only the set the page showed is joined:
// another count, total or part size (split again, a part added, the name
// edited) gives ChangedSinceShown; without it (the batch) the survey made
// here is the one joined, and a set with no part gives OpenPart (ENOENT).
// A part that is no file (NotRegular), a gap (OpenPart), parts with no byte
// in them (EmptySet), a target folder that is missing or no folder
// (TargetFolder), then the destination's rules (planJoinFolders) are
// refused before the overwrite question. targetFolder as JoinRequest has
// it; the request carries both folders as opened here. With deleteParts,
// a part this user may not delete (another's in a sticky folder, on
// read-only media) is refused too (InTheWay), before anything is written.
// With verify, the set's checksum file, where there is one, is read too
// and handed to the run: parts it lists that are missing, the last ones
// included, are a gap (OpenPart); a part it does not list makes the set
// another one than it describes (Damaged, naming the part); a checksum file
// that cannot be read or is not one is refused (ChecksumUnreadable) so the
// user can choose to join without it (verify false: it is not looked at).
JoinStart planJoin(const QString& resultName, const SetSurvey* shown, const QString& targetFolder,
                   const CopyOptions& copy = {}, std::shared_ptr<const VolumeProbe> volumes = nullptr,
                   bool deleteParts = false, bool verify = true);
