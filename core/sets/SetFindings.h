#pragma once

#include "PartSet.h"

#include <QMap>

// What a survey's parts tell beyond their count and total. Raw parts carry
// no count of their own, so a missing last part cannot be seen here: a set
// whose last part is gone looks like a shorter whole set.
struct SetFindings {
    // Numbers between 1 and the highest part present that have no part;
    // part 1 missing counts, also when the set was found through a later part.
    qint64 firstMissing = 0; // 0: none missing
    qint64 missingCount = 0;
    // Parts before the last whose size differs from part 1's by more than
    // one byte (sets cut into equal shares differ by one byte). Empty parts
    // are reported as such, not here.
    qint64 firstOddPart = 0; // 0: none
    qint64 firstOddSize = 0;
    qint64 firstPartSize = 0;
    qint64 oddCount = 0;
    // Parts of zero bytes, anywhere in the set: a split never writes one.
    qint64 firstEmptyPart = 0; // 0: none
    qint64 emptyCount = 0;
    // Two or more parts, none missing, all of one size: just what a set
    // looks like whose last part is gone.
    bool allFullSize = false;

    // A set with a gap cannot be joined; the other findings only warn.
    bool hasGap() const { return missingCount > 0; }
    bool hasWarnings() const { return oddCount > 0 || emptyCount > 0; }
};

// Findings over the sizes of the parts present, by part number (1 to 9999).
SetFindings findingsOf(const QMap<qint64, qint64>& sizeByNumber);

// A set whose checksum file lists listedCount parts: those above the
// highest part present are missing too, the last one included.
void addListedParts(SetFindings& findings, const QMap<qint64, qint64>& sizeByNumber, qint64 listedCount);

// The regular files of a survey by part number; a directory, pipe or the
// like under a part's name is no part and leaves its number missing.
QMap<qint64, qint64> partSizesByNumber(const SetSurvey& survey);
