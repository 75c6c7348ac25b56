#pragma once

#include "SplitJob.h"
#include "SplitRules.h"

#include <QString>
#include <optional>

// What the split page shows when Start is pressed (or what the batch was
// given: a name with nothing measured yet).
struct SplitShown {
    QString sourceField;  // the name in the source field now
    QString measuredName; // the file the figures were measured from; empty for none
    qint64 totalSize = 0; // its size then
    qint64 maxPartSize = 0;
    QString sizeField;    // the size field's text and unit, for a file measured only at Start
    int unitIndex = 0;
};

// Start needs a measured source of at least one byte and at most 9999 parts.
bool splitStartAllowed(qint64 totalSize, qint64 partCount);

// The set a split would replace, as the question before Start shows it.
struct OldSetQuestion {
    QString folder;        // the target folder, absolute
    qint64 parts = 0;      // entries under part names
    qint64 totalSize = 0;  // bytes in those that are files
    FileTime newest;       // the latest modification time among them
    bool keptUntilComplete = true; // room for both sets; else it is deleted before the first new part
};

// What pressing Start on the split page (or a batch split) comes to.
struct SplitStart {
    enum Kind {
        Run,               // request is ready to start
        AskBeforeReplacing, // request is ready, but replaces the set question describes: the user decides
        Refused,           // refusal says why
        ChangedSinceShown, // the file shown has another size now: show it, start nothing
        NotAllowed,        // the figures do not allow a start (an empty file; a name typed and not yet measured)
    };
    Kind kind = NotAllowed;
    // The source's size when Start measured it again (a name typed and never
    // left, or the file shown changed): the page shows it before anything else.
    std::optional<qint64> measuredSize;
    SplitRequest request{};
    RunResult refusal;
    // Where the parts go and what is there (Run, AskBeforeReplacing).
    QString destinationBase;
    QList<SetEntry> oldSet;
    bool keepOldSet = true;
    OldSetQuestion question; // AskBeforeReplacing
};

// The figures shown are checked again when they are acted on: a name typed
// without leaving the field is measured now; the file shown, grown or
// shrunk since, is never split for a part count the page did not show.
// targetFolder (empty: beside the source) is opened here, following a link
// at that moment, and the run gets that open folder; a missing one, or
// anything but a folder, is refused (TargetFolder). Then the folder's rules
// (planSplitFolder). A set of that name already there is never replaced
// without a word: the plan asks (AskBeforeReplacing), with its figures.
SplitStart planSplit(const SplitShown& shown, const QString& targetFolder, const CopyOptions& copy = {},
                     std::shared_ptr<const VolumeProbe> volumes = nullptr, bool checksums = false);
