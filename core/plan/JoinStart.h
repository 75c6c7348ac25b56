#pragma once

#include "JoinJob.h"
#include "PartSet.h"

#include <QString>

// The name a set is joined into, taken from one of its parts: the part's
// name without ".dd" and its four characters; empty for a shorter name.
QString baseNameOfPart(const QString& partName);

// The set a name typed on the join page stands for: a part's name gives its
// set's base name, as the dialog does; any other name is the result itself.
QString joinBaseForTyped(const QString& typed);

// Why a survey cannot be shown as a set to join: one of its entries is a
// named pipe, device or socket (NotRegular, naming it). Finished otherwise.
RunResult surveyRefusal(const SetSurvey& survey);

// What pressing Start on the join page comes to.
struct JoinStart {
    enum Kind {
        Run,                // request is ready to start
        AskBeforeReplacing, // a file has the result's name: ask, then run request
        ChangedSinceShown,  // the set is not what the page shows: show now, start nothing
        Refused,            // refusal says why, before anything is asked
        NothingToJoin,      // the page shows no set with a byte in it
    };
    Kind kind = NothingToJoin;
    SetSurvey now;     // the set as it is at Start
    RunResult refusal;
    JoinRequest request;
    FileStatus existing; // what has the destination's name (AskBeforeReplacing)
    QString destination; // the file the join writes: the result's name in the target folder, if one is set
};

// The set is surveyed again at Start. Only the set the page showed is
// joined: another count, total or part size (split again, a part added,
// the name edited) gives ChangedSinceShown. A destination that is a folder,
// a pipe or one of the set's parts, and a set with a gap, are refused before
// the overwrite question. targetFolder as JoinRequest has it.
JoinStart planJoin(const QString& resultName, const SetSurvey& shown, const CopyOptions& copy = {},
                   std::shared_ptr<const VolumeProbe> volumes = nullptr, const QString& targetFolder = {});
