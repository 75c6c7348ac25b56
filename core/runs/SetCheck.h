#pragma once

#include "ChecksumFile.h"
#include "RunControl.h"

#include <QList>
#include <QString>

// A set read against its checksum file, without joining: what the join
// page's Check and the batch's --verify report. Nothing is written but the
// set's lock file, which goes with the check.
struct SetCheck {
    enum State { Good, Missing, Damaged, Unreadable };
    ChecksumRead checksums;  // Read: parts holds one state per listed part, then one for each beyond it up to the highest found
    QList<State> parts;      // part n's at index n - 1
    QList<int> errors;       // why an Unreadable part could not be read
    bool stopped = false;
    // Another run holds the set (InUse, as a join is refused): nothing was read.
    RunResult refusal;

    qint64 count(State state) const { return parts.count(state); }
    // Every listed part there and matching its digest, and none beyond them.
    bool allGood() const
    {
        return checksums.status == ChecksumRead::Read && !stopped && count(Good) == parts.size();
    }
};

// Reads every part baseName's checksum file lists (links followed, named
// pipes and the like count as Unreadable) and compares its SHA-256 with
// the listed one; a part found beyond the list is Damaged, as the join
// refuses it. Progress and Stop as a run's.
SetCheck checkSet(const QString& baseName, RunControl& control);
