#include "SplitJob.h"

#include "PartSet.h"
#include "PartSizing.h"
#include "SetLock.h"
#include "SysFile.h"
#include "TargetCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cerrno>

namespace {
// What tells whether an open file changed: its size and modification time.
struct FileStamp {
    qint64 size = -1;
    FileTime modified;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const FileStatus& status)
{
    if (status.kind != FileKind::Regular)
        return {};
    return {status.size, status.modified};
}

// Deletes every entry of the old set one by one, keeping the error of each
// failed removal for the message. An entry that is the source's own data
// (the source is a link to it) is never touched.
RunResult removeOldSet(const QString& base, const QList<SetEntry>& old, const SysFile& source)
{
    if (const QString holder = setEntryHolding(base, identityOf(source)); !holder.isEmpty())
        return RunResult::failed(RunResult::DeleteOldSet, holder, EBUSY);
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

RunResult changed(const QString& source, qint64 parts)
{
    RunResult result = RunResult::failed(RunResult::Changed, source, 0);
    result.parts = parts;
    return result;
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

    const QList<SetEntry> oldSet = findSetEntries(base);
    const auto volumes = request.volumes ? request.volumes : systemVolumes();
    const VolumeInfo volume = splitVolume(base, opened, *volumes);
    if (RunResult refused = checkSplitTarget(request.source, opened, partSize, oldSet, volume,
                                             request.copy.allowKernelCopy);
        refused.outcome != RunResult::Finished)
        return refused;
    // Stop pressed while the folder was checked: the old set is still whole
    // and stays so; deleting it now would leave neither set.
    if (control.stopRequested) {
        RunResult stopped;
        stopped.outcome = RunResult::Stopped;
        return stopped;
    }
    if (RunResult removal = removeOldSet(base, oldSet, source); removal.outcome != RunResult::Finished)
        return removal;

    CopyOptions copy = request.copy;
    // Parts of whole blocks share the source's blocks where the file system can.
    copy.cloneBlockSize = volume.kind == VolumeInfo::Kind::SharesExtents ? volume.blockSize : 0;
    PercentTracker tracker(control, total);
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    RunResult result;
    qint64 offset = 0;
    for (qint64 number = 1; offset < total; ++number) {
        const QString name = partFileName(base, number);
        SysFile part;
        if (!part.createNew(name))
            return RunResult::failed(RunResult::CreatePart, name, part.error());
        result.parts = number;

        const qint64 length = qMin(partSize, total - offset);
        const CopyOutcome copied = copyRange(source, offset, part, 0, length, copy, progress);
        if (copied.cloneRefused)
            copy.cloneBlockSize = 0;
        offset += copied.copied;
        switch (copied.status) {
        case CopyOutcome::Done:
            break;
        case CopyOutcome::EndOfInput: // the source shrank since it was opened
            return changed(request.source, number);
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
    // Parts cut from a source that grew, shrank or was rewritten meanwhile
    // would not join back to what the source now holds; nor would parts of
    // a file that another one replaced under its name (an editor's save, a
    // finished download), which still reads as it was through our handle.
    // A source removed meanwhile is held whole by its parts.
    const FileIdentity named = identityOf(request.source);
    const bool replaced = named.valid && opened.identity.valid && !(named == opened.identity);
    if (!(stampOf(source.currentStatus()) == start) || replaced)
        return changed(request.source, result.parts);
    return result;
}
