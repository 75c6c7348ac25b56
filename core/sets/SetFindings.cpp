/*
 * Works out from part numbers and sizes whether a set has gaps, empty parts or parts of an
 * unexpected size. partSizesByNumber turns a survey into the map, findingsOf walks it in ascending
 * key order, and addListedParts then extends the result with a checksum file's count. It needs the
 * same map, and a second call would count the same parts twice.
 */
#include "SetFindings.h"

#include <QFileInfo>

#include <algorithm>

SetFindings findingsOf(const QMap<qint64, qint64>& sizeByNumber)
{
    SetFindings found;
    if (sizeByNumber.isEmpty())
        return found;
    const qint64 last = sizeByNumber.lastKey();
    qint64 expected = 1;
    for (auto part = sizeByNumber.constBegin(); part != sizeByNumber.constEnd(); ++part) {
        const qint64 number = part.key();
        if (number < 1)
            continue;
        // With parts 1, 3 and 6 the jump at 3 adds one missing number, the jump at 6 two more;
        // firstMissing stays 2.
        if (number > expected) {
            if (found.firstMissing == 0)
                found.firstMissing = expected;
            found.missingCount += number - expected;
        }
        expected = number + 1;
        if (part.value() == 0) {
            if (found.firstEmptyPart == 0)
                found.firstEmptyPart = number;
            ++found.emptyCount;
        }
    }

    const auto first = sizeByNumber.constFind(1);
    if (first == sizeByNumber.constEnd())
        return found; // no measure for the others
    // Needs the finished missingCount from the first loop.
    found.allFullSize = found.missingCount == 0 && sizeByNumber.size() >= 2 && first.value() > 0
                        && std::all_of(sizeByNumber.constBegin(), sizeByNumber.constEnd(),
                                       [&](qint64 size) { return size == first.value(); });
    for (auto part = sizeByNumber.constBegin(); part != sizeByNumber.constEnd(); ++part) {
        // The last part holds the remainder, so its size says nothing; part 1 is the measure.
        if (part.key() <= 1 || part.key() == last || part.value() == 0)
            continue;
        if (qAbs(part.value() - first.value()) > 1) {
            if (found.firstOddPart == 0) {
                found.firstOddPart = part.key();
                found.firstOddSize = part.value();
                found.firstPartSize = first.value();
            }
            ++found.oddCount;
        }
    }
    return found;
}

void addListedParts(SetFindings& findings, const QMap<qint64, qint64>& sizeByNumber, qint64 listedCount)
{
    // With parts 1, 2 and 4 and a list of 6, missing 3 is already counted, and 5 and 6 add two.
    const qint64 highest = sizeByNumber.isEmpty() ? 0 : sizeByNumber.lastKey();
    if (listedCount <= highest)
        return;
    if (findings.firstMissing == 0)
        findings.firstMissing = highest + 1;
    findings.missingCount += listedCount - highest;
}

QMap<qint64, qint64> partSizesByNumber(const SetSurvey& survey)
{
    QMap<qint64, qint64> sizes;
    for (const SetEntry& entry : survey.entries) {
        if (entry.kind != SetEntry::RegularFile)
            continue;
        const int number = partNumberOf(entryName(entry));
        if (number >= 1)
            sizes.insert(number, entry.size);
    }
    return sizes;
}
