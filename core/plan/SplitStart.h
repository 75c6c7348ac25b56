#pragma once

#include "SplitJob.h"

#include <QString>
#include <optional>

// What the split page shows when Start is pressed.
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

// What pressing Start on the split page comes to.
struct SplitStart {
    enum Kind {
        Run,               // request is ready to start
        Refused,           // refusal says why: OpenSource, NotRegular or DeleteOldSet
        ChangedSinceShown, // the file shown has another size now: show it, start nothing
        NotAllowed,        // the figures do not allow a start (a name typed and not yet measured)
    };
    Kind kind = NotAllowed;
    // The source's size when Start measured it again (a name typed and never
    // left, or the file shown changed): the page shows it before anything else.
    std::optional<qint64> measuredSize;
    SplitRequest request{};
    RunResult refusal;
};

// The figures shown are checked again when they are acted on: a name typed
// without leaving the field is measured now; the file shown, grown or
// shrunk since, is never split for a part count the page did not show. A
// source that is another name of one of its own old parts is refused
// (deleting the old set would delete the source).
SplitStart planSplit(const SplitShown& shown, const CopyOptions& copy = {},
                     std::shared_ptr<const VolumeProbe> volumes = nullptr);
