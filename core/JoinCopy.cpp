/*
 * Appends the parts of a set to an open output file in number order, checking each part against
 * the size expected for it before and after its bytes are copied. The first failure or a stop
 * request ends the run, and bytes already written stay in the output for the caller to deal with.
 * Along the way it records the mode bits and identities of the parts it opened.
 */
#include "JoinCopy.h"

#include "PartSet.h"
#include "SysFile.h"

namespace {
// A negative size counts as zero, so it cannot lower the total that progress is measured against.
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
    // Keeps a reference to result, which must therefore outlive this object.
    explicit PartNames(const QString& result) : m_result(result), m_name(nativeName(partFileName(result, 1))) {}

    // The pointer leads into a member buffer and holds only until the next call.
    const NativeChar* operator()(qint64 number)
    {
        if (number > 9999) {
            m_long = nativeName(partFileName(m_result, number));
            return m_long.data();
        }
        // Filled from the right: 37 puts down 7, then 3, then two zeros, giving 0037.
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
        // Checked before any byte is copied; a negative expected size is refused whatever the file
        // holds.
        if (expected < 0 || status.size != expected)
            return RunResult::failed(RunResult::Changed, partFileName(result, number), 0);
        // Only bits that every opened part has survive, so the caller must supply the starting
        // bits.
        seen.commonMode &= status.mode;
        seen.opened.append(status.identity);

        const CopyOutcome copied = copyRange(part, 0, out, offset, expected, copy, progress);
        // One refusal turns cloning off for the remaining parts; copy is a by-value parameter, so
        // the caller's options stay as they were.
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
        // Sizes 100, 50 and 30 start at offsets 0, 100 and 150.
        offset += expected;
        // A byte past the size it had when opened: the part grew meanwhile.
        char beyond;
        const qint64 more = part.readAt(&beyond, 1, expected);
        if (more < 0)
            return RunResult::failed(RunResult::ReadFile, partFileName(result, number), part.error());
        if (more > 0)
            return RunResult::failed(RunResult::Changed, partFileName(result, number), 0);
    }
    // Also reached at once for an empty list; out is left open.
    return {};
}
