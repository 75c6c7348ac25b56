#include "JoinCopy.h"

#include "PartSet.h"
#include "SysFile.h"

namespace {
qint64 sumOf(const QList<qint64>& sizes)
{
    qint64 total = 0;
    for (const qint64 size : sizes)
        total += qMax<qint64>(0, size);
    return total;
}

// The parts' names in the form the open call takes, made once: only the
// four digits at the end are rewritten for each part.
class PartNames {
public:
    explicit PartNames(const QString& result) : m_result(result), m_name(nativeName(partFileName(result, 1))) {}

    const NativeChar* operator()(qint64 number)
    {
        if (number > 9999) {
            m_long = nativeName(partFileName(m_result, number));
            return m_long.data();
        }
        auto* digits = m_name.data() + m_name.size() - 4;
        for (int i = 3; i >= 0; --i, number /= 10)
            digits[i] = NativeChar('0' + number % 10);
        return m_name.data();
    }

private:
    const QString& m_result;
    decltype(nativeName(QString())) m_name;
    decltype(nativeName(QString())) m_long;
};

RunResult stopped()
{
    RunResult result;
    result.outcome = RunResult::Stopped;
    return result;
}
}

// A user other than a part's owner reads it only through its group or
// others' bits; which groups that user belongs to is not known here, so
// only others' bits count for them.
void PartsSeen::add(const FileStatus& part)
{
    commonMode &= part.mode;
    const bool ownerReads = owner == 0 || (part.owner == owner ? (part.mode & 0400) : (part.mode & 0004));
    ownerReadsAll = ownerReadsAll && ownerReads;
    groupReadsAll = groupReadsAll && ((part.group == group && (part.mode & 0040)) || (part.mode & 0004));
    opened.append(part.identity);
}

RunResult copyParts(const QString& result, const QList<qint64>& partSizes, SysFile& out, const QString& outName,
                    CopyOptions copy,
                    RunControl& control, PartsSeen& seen)
{
    PercentTracker tracker(control, sumOf(partSizes));
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    PartNames names(result);
    qint64 offset = 0;
    for (qsizetype i = 0; i < partSizes.size(); ++i) {
        const qint64 number = i + 1;
        const qint64 expected = partSizes[i];
        SysFile part;
        if (!part.openRead(names(number)))
            return RunResult::failed(part.notRegular() ? RunResult::NotRegular : RunResult::OpenPart,
                                     partFileName(result, number), part.error());
        const FileStatus& status = part.statusAtOpen();
        if (expected < 0 || status.size != expected)
            return RunResult::failed(RunResult::Changed, partFileName(result, number), 0);
        seen.add(status);

        const CopyOutcome copied = copyRange(part, 0, out, offset, expected, copy, progress);
        if (copied.cloneRefused)
            copy.cloneBlockSize = 0;
        switch (copied.status) {
        case CopyOutcome::Done:
            break;
        case CopyOutcome::EndOfInput:
            return RunResult::failed(RunResult::Changed, partFileName(result, number), 0);
        case CopyOutcome::ReadFailed:
            return RunResult::failed(RunResult::ReadFile, partFileName(result, number), copied.error);
        case CopyOutcome::WriteFailed:
            return RunResult::failed(RunResult::WriteFile, outName, copied.error);
        case CopyOutcome::Cancelled:
            return stopped();
        }
        offset += expected;
        // A part that grew, or was written to in place, while it was copied
        // would give a result that is neither version.
        const FileStatus after = part.currentStatus();
        if (after.kind != FileKind::Regular)
            return RunResult::failed(RunResult::ReadFile, partFileName(result, number), part.error());
        // The change time too: no one can set it back after writing.
        if (after.size != expected || !(after.modified == status.modified) || !(after.changed == status.changed))
            return RunResult::failed(RunResult::Changed, partFileName(result, number), 0);
    }
    return {};
}
