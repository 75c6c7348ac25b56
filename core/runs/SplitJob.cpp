#include "SplitJob.h"

#include "AtomicReplace.h"
#include "ChecksumFile.h"
#include "Digest.h"
#include "PartFlusher.h"
#include "PartSet.h"
#include "PartSizing.h"
#include "SetLock.h"
#include "SplitStaging.h"
#include "SplitRules.h"
#include "SysFile.h"
#include "Temporaries.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <optional>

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

// Deletes every entry of the old set that is still what the plan saw (part
// 1 first, as they come sorted), keeping the first error for the message.
RunResult removeOldSet(const Folder& folder, const QList<SetEntry>& old)
{
    for (const SetEntry& entry : old) {
        const int error = folder.removeIfSame(entry.name, entry.own.identity);
        if (error != 0 && error != ENOENT)
            return RunResult::failed(RunResult::DeleteOldSet, entry.path, error);
    }
    return {};
}

// Folders under part names are no data; a kept old set loses them before
// any part is written, so one that cannot go (it has content) fails the run
// while the old set is still whole.
RunResult removeOldFolders(const Folder& folder, QList<SetEntry>& old)
{
    for (qsizetype i = old.size() - 1; i >= 0; --i) {
        if (old[i].kind != SetEntry::Directory)
            continue;
        if (const int error = folder.removeIfSame(old[i].name, old[i].own.identity); error != 0 && error != ENOENT)
            return RunResult::failed(RunResult::DeleteOldSet, old[i].path, error);
        old.removeAt(i);
    }
    return {};
}

// The old set's checksum file goes before any of its parts: at no moment
// does one list parts that are not the ones named.
RunResult removeOldChecksums(const Folder& folder, const QString& baseFileName, const ChecksumRead& old)
{
    if (old.status != ChecksumRead::Read)
        return {};
    // Written to since the plan read it, it is someone's new list, not the
    // old set's: it stays (and a new list then does not take its name).
    const int error = folder.removeIfUnchanged(checksumFileName(baseFileName), old.entry.identity, old.entry.changed);
    if (error != 0 && error != ENOENT && error != ESTALE)
        return RunResult::failed(RunResult::DeleteOldSet, old.path, error);
    return {};
}

RunResult stopped(RunResult::OldSet oldSet)
{
    RunResult result;
    result.outcome = RunResult::Stopped;
    result.oldSet = oldSet;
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
    const QString baseFileName = QFileInfo(request.source).fileName();
    SysFile source;
    if (!source.openRead(request.source))
        return RunResult::failed(source.notRegular() ? RunResult::NotRegular : RunResult::OpenSource,
                                 request.source, source.error());
    const FileStatus& opened = source.statusAtOpen();
    const FileStamp start = stampOf(opened);
    const qint64 total = opened.size;
    // A source reached through a link at its name: its target's folder may
    // be what kept it private. The name is looked at after the open, so
    // only an entry that is the very file opened counts as no link.
    const FileStatus entry = statusOf(request.source, false);
    const bool throughLink = entry.kind != FileKind::Regular || !(entry.identity == opened.identity);

    std::shared_ptr<const Folder> folder = request.target;
    if (!folder) {
        auto own = std::make_shared<Folder>();
        const QString name = request.targetFolder.isEmpty() ? QFileInfo(request.source).path() : request.targetFolder;
        if (!own->open(name))
            return RunResult::failed(RunResult::TargetFolder, name, own->error());
        folder = own;
    }
    const qint64 partSize = qMax<qint64>(1, request.maxPartSize);
    const auto volumes = request.volumes ? request.volumes : systemVolumes();
    SetLock lock;
    switch (lock.acquire(*folder, baseFileName)) {
    case SetLock::Status::Acquired:
        break;
    case SetLock::Status::Busy: {
        RunResult busy = RunResult::failed(RunResult::InUse, request.source, 0);
        busy.refused = true;
        return busy;
    }
    case SetLock::Status::Failed: // no part could be made there either
        return RunResult::failed(RunResult::CreatePart,
                                 lock.nameTaken() ? folder->filePath(QStringLiteral(".") + baseFileName + ".pzlk")
                                                  : folder->filePath(partFileName(baseFileName, 1)),
                                 lock.error());
    }
    // With the set's lock held, no split of this set is running: any split
    // temporary of it was left by one that was killed.
    if (control.between)
        control.between(RunStep::Locked);
    Temporaries(*folder, baseFileName).removeStale(true);

    // The folder as it is now, under the lock: what the run acts on.
    AtomicReplace sums(*folder, checksumFileName(baseFileName));
    sums.removeStaleTemporaries();
    SplitFolderPlan plan = planSplitFolder(*folder, baseFileName, request.source, opened, partSize, request.copy,
                                           *volumes, request.checksums);
    if (plan.refusal.outcome != RunResult::Finished) {
        plan.refusal.refused = true;
        return plan.refusal;
    }
    const RunResult::OldSet oldSetIfKept = plan.oldSet.isEmpty() ? RunResult::Untouched : RunResult::Kept;
    // Stop pressed while the folder was checked: the old set is still whole
    // and stays so; deleting it now would leave neither set.
    if (control.stopRequested)
        return stopped(oldSetIfKept);
    const RunResult::OldSet oldSetNow = plan.keepOldSet ? oldSetIfKept : RunResult::Deleted;
    const auto unfinished = [&](RunResult result) {
        result.oldSet = oldSetNow;
        result.parts = 0;
        return result;
    };
    if (!plan.keepOldSet) {
        if (RunResult removal = removeOldChecksums(*folder, baseFileName, plan.oldChecksums); removal.outcome != RunResult::Finished) {
            removal.oldSet = oldSetIfKept;
            return removal;
        }
        plan.oldChecksums = {};
    }
    if (RunResult removal = plan.keepOldSet ? removeOldFolders(*folder, plan.oldSet) : removeOldSet(*folder, plan.oldSet);
        removal.outcome != RunResult::Finished) {
        // An old set whose first entry could not be removed is still whole.
        const bool someGone = !plan.keepOldSet && findSetEntries(*folder, baseFileName).size() < plan.oldSet.size();
        removal.oldSet = someGone ? RunResult::Deleted : oldSetIfKept;
        return removal;
    }
    if (!plan.keepOldSet)
        plan.oldSet.clear();

    CopyOptions copy = request.copy;
    // Parts of whole blocks share the source's blocks where the file system can.
    copy.cloneBlockSize = plan.volume.kind == VolumeInfo::Kind::SharesExtents ? plan.volume.blockSize : 0;
    // Each part's digest is taken on the copying thread, the whole file's
    // on another, from the very bytes the parts were written from. Neither
    // is made without checksums (the first digest loads libcrypto).
    std::optional<Sha256> partDigest;
    std::unique_ptr<BackgroundSha256> wholeDigest;
    ChecksumList sumList;
    if (request.checksums) {
        partDigest.emplace();
        wholeDigest = std::make_unique<BackgroundSha256>();
        copy.onData = [&](const char* data, qint64 size) {
            partDigest->add(data, size);
            wholeDigest->add(data, size);
        };
    }
    const quint32 mask = creationMask();
    SplitStaging staging(*folder, baseFileName);
    PartFlusher flusher(*folder);
    PercentTracker tracker(control, total);
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    qint64 offset = 0;
    for (qint64 number = 1; offset < total; ++number) {
        const QString name = folder->filePath(partFileName(baseFileName, number));
        SysFile part;
        if (!staging.createNext(part))
            return unfinished(RunResult::failed(RunResult::CreatePart, name, part.error()));

        const qint64 length = qMin(partSize, total - offset);
        const CopyOutcome copied = copyRange(source, offset, part, 0, length, copy, progress);
        if (copied.cloneRefused)
            copy.cloneBlockSize = 0;
        if (copied.copyFileRangeRefused)
            copy.tryCopyFileRange = false;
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
        case CopyOutcome::Cancelled:
            return unfinished(stopped(RunResult::Untouched));
        }
        if (request.checksums)
            sumList.parts.append(partDigest->result());
        if (!flusher.close(part, partModeFor(opened, throughLink, part.statusAtOpen().group, mask)))
            return unfinished(RunResult::failed(RunResult::WriteFile, name, part.error()));
    }
    // On the disk before they are named: a finished split is one that
    // survives a stick pulled at the finish notice.
    if (!flusher.finish())
        return unfinished(RunResult::failed(RunResult::WriteFile, folder->path().isEmpty() ? QStringLiteral(".") : folder->path(), flusher.error()));
    PercentTracker::reportFlushed(control);
    const QString sumsPath = folder->filePath(checksumFileName(baseFileName));
    if (request.checksums) {
        sumList.whole = wholeDigest->result();
        const QByteArray text = checksumFileText(baseFileName, sumList);
        if (!sums.create())
            return unfinished(RunResult::failed(RunResult::CreatePart, sumsPath, sums.error()));
        if (!sums.file().writeAllAt(text.constData(), text.size(), 0))
            return unfinished(RunResult::failed(RunResult::WriteFile, sumsPath, sums.file().error()));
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
    if (control.between)
        control.between(RunStep::BeforeNaming);
    if (RunResult removal = removeOldChecksums(*folder, baseFileName, plan.oldChecksums); removal.outcome != RunResult::Finished) {
        removal.oldSet = oldSetNow;
        return removal;
    }
    RunResult published = staging.publish(plan.oldSet);
    if (published.outcome == RunResult::Finished && request.checksums) {
        FinalAttributes attributes;
        attributes.setMode = true;
        attributes.mode = partModeFor(opened, throughLink, sums.file().statusAtOpen().group, mask);
        if (const int error = sums.commit(attributes, FileStatus{})) {
            // The new parts are named and whole; only their list is missing.
            const qint64 parts = published.parts;
            published = RunResult::failed(error == EEXIST ? RunResult::ChecksumInTheWay : RunResult::WriteFile,
                                          sumsPath, error);
            published.parts = parts;
            return published;
        }
    }
    if (published.outcome != RunResult::Finished && !plan.keepOldSet)
        published.oldSet = oldSetNow;
    if (published.outcome == RunResult::Finished) {
        published.folder = folder->path().isEmpty() ? QStringLiteral(".") : folder->path();
        published.written = folder->filePath(baseFileName);
        published.totalSize = total;
        published.partSize = partSize;
        published.replaced = oldSetIfKept != RunResult::Untouched;
    }
    return published;
}
