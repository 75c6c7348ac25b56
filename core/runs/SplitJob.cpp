#include "SplitJob.h"

#include "PartSet.h"
#include "PartSizing.h"
#include "SetLock.h"
#include "SplitStaging.h"
#include "SysFile.h"
#include "TargetCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>

namespace {
// What tells whether an open file changed: its size and modification time,
// and its change time, which a rewrite moves and no user can set back.
struct FileStamp {
    qint64 size = -1;
    FileTime modified;
    FileTime changed;
    FileIdentity identity;
    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modified == other.modified && changed == other.changed
               && identity.device == other.identity.device && identity.inode == other.identity.inode;
    }
};

FileStamp stampOf(const FileStatus& status)
{
    if (status.kind != FileKind::Regular)
        return {};
    return {status.size, status.modified, status.changed, status.identity};
}

// Deletes every entry of the old set one by one (part 1 first, as they come
// sorted), keeping the error of each failed removal for the message.
RunResult removeOldSet(const QString& base, const QList<SetEntry>& old)
{
    QHash<QString, int> errors;
    for (const SetEntry& entry : old) {
        if (const int error = removeEntry(entry.path, entry.kind == SetEntry::Directory))
            errors.insert(entry.path, error);
    }
    const QList<SetEntry> left = findSetEntries(base);
    if (!left.isEmpty()) // one that appeared meanwhile was never tried
        return RunResult::failed(RunResult::DeleteOldSet, left.first().path,
                                 errors.value(left.first().path, EEXIST));
    return {};
}

// Folders under part names are no data; a kept old set loses them before
// any part is written, so one that cannot go (it has content) fails the run
// while the old set is still whole.
RunResult removeOldFolders(const QList<SetEntry>& old)
{
    for (const SetEntry& entry : old) {
        if (entry.kind != SetEntry::Directory)
            continue;
        if (const int error = removeEntry(entry.path, true))
            return RunResult::failed(RunResult::DeleteOldSet, entry.path, error);
    }
    return {};
}
}

QString splitBaseName(const SplitRequest& request)
{
    if (request.targetFolder.isEmpty())
        return request.source;
    return QDir(request.targetFolder).filePath(QFileInfo(request.source).fileName());
}

RunResult splitFile(const SplitRequest& request, RunControl& control)
{
    const QString base = splitBaseName(request);
    SysFile source;
    if (!source.openRead(request.source))
        return RunResult::failed(source.notRegular() ? RunResult::NotRegular : RunResult::OpenSource,
                                 request.source, source.error());
    const FileStatus& opened = source.statusAtOpen();
    const FileStamp start = stampOf(opened);
    const qint64 total = opened.size;

    const qint64 partSize = qMax<qint64>(1, request.maxPartSize);
    const qint64 count = partCountFor(total, partSize);
    if (count > MaxPartCount) {
        RunResult refused = RunResult::failed(RunResult::TooManyParts, request.source, 0);
        refused.parts = count;
        return refused;
    }

    // Parts are written under shorter hidden names and named at the end: a
    // part name the folder cannot hold would fail only after the whole copy.
    if (count > 0 && QFile::encodeName(QFileInfo(partFileName(base, 1)).fileName()).size() > 255)
        return RunResult::failed(RunResult::CreatePart, partFileName(base, 1), ENAMETOOLONG);

    SetLock lock;
    switch (lock.acquire(base)) {
    case SetLock::Status::Acquired:
        break;
    case SetLock::Status::Busy:
        return RunResult::failed(RunResult::InUse, request.source, 0);
    case SetLock::Status::Failed: // no part could be made there either
        return RunResult::failed(RunResult::CreatePart,
                                 lock.nameTaken() ? SetLock::lockFileName(base)
                                                  : partFileName(base, 1),
                                 lock.error());
    }
    // With the set's lock held, no split of this set is running: any split
    // temporary of it was left by one that was killed.
    removeStaleSplitTemporaries(base);

    const QList<SetEntry> oldSet = findSetEntries(base);
    const auto volumes = request.volumes ? request.volumes : systemVolumes();
    const VolumeInfo volume = splitVolume(base, opened, *volumes);
    if (RunResult refused = checkSplitTarget(request.source, opened, partSize, oldSet, volume,
                                             request.copy.allowKernelCopy);
        refused.outcome != RunResult::Finished)
        return refused;
    if (const QString holder = setEntryHolding(base, opened.identity); !holder.isEmpty())
        return RunResult::failed(RunResult::DeleteOldSet, holder, EBUSY);
    const RunResult::OldSet oldSetIfKept = oldSet.isEmpty() ? RunResult::Untouched : RunResult::Kept;
    // Stop pressed while the folder was checked: the old set is still whole
    // and stays so; deleting it now would leave neither set.
    if (control.stopRequested) {
        RunResult stopped;
        stopped.outcome = RunResult::Stopped;
        stopped.oldSet = oldSetIfKept;
        return stopped;
    }
    // Where the folder holds both sets, the old one stays until the new one
    // is complete, so a stop or failure leaves it as it was; where it does
    // not, it goes first, as the space check counted on.
    const bool keepOldSet = oldSet.isEmpty()
                            || checkSplitTarget(request.source, opened, partSize, {}, volume,
                                                request.copy.allowKernelCopy)
                                       .outcome
                                   == RunResult::Finished;
    const RunResult::OldSet oldSetNow = keepOldSet ? oldSetIfKept : RunResult::Deleted;
    const auto unfinished = [&](RunResult result) {
        result.oldSet = oldSetNow;
        result.parts = 0;
        return result;
    };
    if (RunResult removal = keepOldSet ? removeOldFolders(oldSet) : removeOldSet(base, oldSet);
        removal.outcome != RunResult::Finished) {
        // An old set whose first entry could not be removed is still whole.
        const bool someGone = !keepOldSet && findSetEntries(base).size() < oldSet.size();
        removal.oldSet = someGone ? RunResult::Deleted : oldSetIfKept;
        return removal;
    }

    CopyOptions copy = request.copy;
    // Parts of whole blocks share the source's blocks where the file system can.
    copy.cloneBlockSize = volume.kind == VolumeInfo::Kind::SharesExtents ? volume.blockSize : 0;
    SplitStaging staging(base, partModeFor(opened));
    PercentTracker tracker(control, total);
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    qint64 offset = 0;
    for (qint64 number = 1; offset < total; ++number) {
        const QString name = partFileName(base, number);
        SysFile part;
        if (!staging.createNext(part))
            return unfinished(RunResult::failed(RunResult::CreatePart, name, part.error()));

        const qint64 length = qMin(partSize, total - offset);
        const CopyOutcome copied = copyRange(source, offset, part, 0, length, copy, progress);
        if (copied.cloneRefused)
            copy.cloneBlockSize = 0;
        offset += copied.copied;
        switch (copied.status) {
        case CopyOutcome::Done:
            break;
        case CopyOutcome::EndOfInput: // the source shrank since it was opened
            return unfinished(RunResult::failed(RunResult::Changed, request.source, 0));
        case CopyOutcome::ReadFailed:
            return unfinished(RunResult::failed(RunResult::ReadFile, request.source, copied.error));
        case CopyOutcome::WriteFailed:
            return unfinished(RunResult::failed(RunResult::WriteFile, name, copied.error));
        case CopyOutcome::Cancelled: {
            RunResult stopped;
            stopped.outcome = RunResult::Stopped;
            return unfinished(stopped);
        }
        }
        if (!part.close())
            return unfinished(RunResult::failed(RunResult::WriteFile, name, part.error()));
    }
    // Parts cut from a source that grew, shrank or was rewritten meanwhile
    // would not join back to what the source now holds; nor would parts of
    // a file that another one replaced under its name (an editor's save, a
    // finished download), which still reads as it was through our handle.
    // A source removed meanwhile is held whole by its parts.
    const FileIdentity named = identityOf(request.source);
    const bool replaced = named.valid && opened.identity.valid && !(named == opened.identity);
    if (!(stampOf(source.currentStatus()) == start) || replaced)
        return unfinished(RunResult::failed(RunResult::Changed, request.source, 0));
    RunResult published = staging.publish();
    if (published.outcome != RunResult::Finished && !keepOldSet)
        published.oldSet = oldSetNow;
    return published;
}
