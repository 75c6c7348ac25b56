#include "SplitJob.h"

#include "PartSet.h"
#include "PartSizing.h"
#include "SysFile.h"

#include <cerrno>

namespace {
// Deletes every entry of the old set one by one. An entry that is the
// source's own data (the source is a link to it) is never touched.
RunResult removeOldSet(const QString& base, const SysFile& source)
{
    if (const QString holder = setEntryHolding(base, identityOf(source)); !holder.isEmpty())
        return RunResult::failed(RunResult::DeleteOldSet, holder, EBUSY);
    for (const SetEntry& entry : findSetEntries(base))
        removeEntry(entry.path, entry.kind == SetEntry::Directory);
    const QList<SetEntry> left = findSetEntries(base);
    if (!left.isEmpty())
        return RunResult::failed(RunResult::DeleteOldSet, left.first().path,
                                 removeEntry(left.first().path, left.first().kind == SetEntry::Directory));
    return {};
}
}

RunResult splitFile(const SplitRequest& request, RunControl& control)
{
    SysFile source;
    if (!source.openRead(request.source))
        return RunResult::failed(source.notRegular() ? RunResult::NotRegular : RunResult::OpenSource,
                                 request.source, source.error());
    const qint64 total = source.size();
    if (total < 0)
        return RunResult::failed(RunResult::OpenSource, request.source, source.error());

    const qint64 partSize = qMax<qint64>(1, request.maxPartSize);
    const qint64 count = partCountFor(total, partSize);
    if (count > MaxPartCount) {
        RunResult refused = RunResult::failed(RunResult::TooManyParts, request.source, 0);
        refused.parts = count;
        return refused;
    }

    if (RunResult removal = removeOldSet(request.source, source); removal.outcome != RunResult::Finished)
        return removal;

    PercentTracker tracker(control, total);
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    RunResult result;
    qint64 offset = 0;
    for (qint64 number = 1; offset < total; ++number) {
        const QString name = partFileName(request.source, number);
        SysFile part;
        if (!part.createNew(name))
            return RunResult::failed(RunResult::CreatePart, name, part.error());
        result.parts = number;

        const qint64 length = qMin(partSize, total - offset);
        const CopyOutcome copied = copyRange(source, offset, part, length, request.copy, progress);
        offset += copied.copied;
        switch (copied.status) {
        case CopyOutcome::Done:
            break;
        case CopyOutcome::EndOfInput: // the source shrank since it was opened
            return RunResult::failed(RunResult::ReadFile, request.source, EIO);
        case CopyOutcome::ReadFailed:
            return RunResult::failed(RunResult::ReadFile, request.source, copied.error);
        case CopyOutcome::WriteFailed:
            return RunResult::failed(RunResult::WriteFile, name, copied.error);
        case CopyOutcome::Cancelled:
            result.outcome = RunResult::Stopped;
            return result;
        }
        if (!part.close())
            return RunResult::failed(RunResult::WriteFile, name, part.error());
    }
    return result;
}
