#include "JoinJob.h"

#include "AtomicReplace.h"
#include "JoinCopy.h"
#include "JoinRules.h"
#include "PartSet.h"
#include "SetLock.h"
#include "SysFile.h"
#include "Temporaries.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

QString joinDestination(const JoinRequest& request)
{
    if (request.targetFolder.isEmpty())
        return request.result;
    return QDir(request.targetFolder).filePath(QFileInfo(request.result).fileName());
}

namespace {
// The result never makes data readable by anyone who could not read every
// part: a new result gets what a new file gets, narrowed to the read and
// write bits every part has; a replaced one keeps its own bits, its read
// and write bits narrowed the same way and its execute bits as they were
// (a replaced program stays runnable). Setuid, setgid and sticky are never
// carried over. A link at the result's name is replaced, not followed, so
// its target's mode does not count. Where the run may (root), the replaced
// file's owner and group stay, but only where that owner could read every
// part; otherwise the result belongs to whoever runs the join. A part
// reached through a symbolic link gives no read bits to group or others
// (what kept its target private may be a folder on the way), and the
// group's read bit stays only where the result's group is every part's.
FinalAttributes finalAttributes(const FileStatus& old, const PartsSeen& seen, quint32 temporaryGroup)
{
    FinalAttributes attributes;
    attributes.setMode = true;
    const quint32 readWrite = seen.commonMode & 0666;
    quint32 group = temporaryGroup;
    if (old.kind != FileKind::Regular) {
        attributes.mode = 0666 & ~creationMask() & readWrite;
    } else {
        attributes.mode = (old.mode & 0666 & readWrite) | (old.mode & 0111);
        if (mayChangeOwners() && seen.ownerReadsAll && old.owner != effectiveUser()) {
            attributes.setOwner = true;
            attributes.owner = old.owner;
            attributes.group = old.group;
            group = old.group;
            // Kept with the owner, the group reads only what it could read before.
            if (!seen.groupReadsAll)
                attributes.mode &= ~quint32(0060);
        }
    }
    if (seen.throughLink)
        attributes.mode &= ~quint32(0044);
    if (seen.commonGroup != qint64(group))
        attributes.mode &= ~quint32(0040);
    return attributes;
}

RunResult takeLock(SetLock& lock, const Folder& folder, const QString& name)
{
    switch (lock.acquire(folder, name)) {
    case SetLock::Status::Acquired:
        return {};
    case SetLock::Status::Busy:
        return RunResult::failed(RunResult::InUse, folder.filePath(name), 0);
    case SetLock::Status::Failed:
        break;
    }
    return RunResult::failed(RunResult::CreateResult,
                             lock.nameTaken() ? folder.filePath(QStringLiteral(".") + name + QStringLiteral(".pzlk"))
                                              : folder.filePath(name),
                             lock.error());
}

std::shared_ptr<const Folder> opened(const std::shared_ptr<const Folder>& given, const QString& path, int& error)
{
    if (given)
        return given;
    auto folder = std::make_shared<Folder>();
    if (!folder->open(path)) {
        error = folder->error();
        return nullptr;
    }
    return folder;
}
}

RunResult deleteJoinedParts(const Folder& folder, const QString& baseFileName, const QList<FileStatus>& joined)
{
    RunResult done;
    QList<FileIdentity> removed;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QString name = partFileName(baseFileName, i + 1);
        // A part replaced or written to since is not the one joined: it
        // stays. Removing one name of a file moves its change time: for its
        // other names (parts that are hard links of each other) that is no
        // change.
        const bool seenBefore = removed.contains(joined[i].identity);
        const int error = seenBefore ? folder.removeIfSame(name, joined[i].identity)
                                     : folder.removeIfUnchanged(name, joined[i].identity, joined[i].changed);
        if (error == 0) {
            removed.append(joined[i].identity);
            ++done.deletedParts;
        }
        if (error == ESTALE)
            ++done.keptParts;
        if (error != 0 && error != ESTALE && error != ENOENT) {
            RunResult result = RunResult::failed(RunResult::DeletePart, folder.filePath(name), error);
            result.parts = joined.size();
            return result;
        }
    }
    return done;
}

RunResult joinParts(const JoinRequest& request, RunControl& control)
{
    const QFileInfo result(request.result);
    if (request.result.isEmpty() || result.fileName().isEmpty())
        return RunResult::failed(RunResult::CreateResult, request.result, ENOENT);
    const QString baseFileName = result.fileName();
    const QString written = joinDestination(request);
    const qint64 partCount = request.partSizes.size();
    // No parts make no result: the file of that name is not emptied.
    if (partCount == 0)
        return RunResult::failed(RunResult::OpenPart, partFileName(request.result, 1), ENOENT);

    int error = 0;
    const auto parts = opened(request.partsFolder, result.path(), error);
    if (!parts)
        return RunResult::failed(RunResult::OpenPart, partFileName(request.result, 1), error);
    const auto destination = request.targetFolder.isEmpty() && !request.destinationFolder
                                 ? parts
                                 : opened(request.destinationFolder, request.targetFolder, error);
    if (!destination)
        return RunResult::failed(RunResult::TargetFolder, request.targetFolder, error);

    // The destination's lock keeps two runs from writing one file; the
    // set's keeps a split from rewriting the parts while they are read. A
    // join into another folder reads the parts' folder only, which may be
    // read-only (a CD, a write-protected stick): there no lock file can be
    // made, and no split can rewrite the parts either.
    SetLock destinationLock;
    if (RunResult refused = takeLock(destinationLock, *destination, baseFileName); refused.outcome != RunResult::Finished)
        return refused;
    SetLock setLock;
    if (!(parts->status().identity == destination->status().identity)) {
        if (RunResult refused = takeLock(setLock, *parts, baseFileName); refused.failure == RunResult::InUse)
            return refused;
    }
    if (control.between)
        control.between(RunStep::Locked);
    AtomicReplace replace(*destination, baseFileName);
    replace.removeStaleTemporaries();
    Temporaries(*parts, baseFileName).removeStale(true);

    const auto volumes = request.volumes ? request.volumes : systemVolumes();
    JoinFolderPlan plan = planJoinFolders(*parts, baseFileName, *destination, baseFileName, request.partSizes,
                                          request.partAllocated, request.copy, *volumes);
    if (plan.refusal.outcome != RunResult::Finished) {
        if (plan.refusal.fileName == destination->filePath(baseFileName))
            plan.refusal.fileName = written;
        return plan.refusal;
    }
    // Only what the user agreed to at Start is replaced: something else
    // under the name now fails the run before anything is written.
    const FileStatus& agreed = request.planned ? request.plannedExisting : plan.existing;
    const auto same = [](const FileStatus& a, const FileStatus& b) {
        if (a.kind == FileKind::Missing || b.kind == FileKind::Missing)
            return a.kind == b.kind;
        return !a.identity.valid || (a.identity == b.identity && a.changed == b.changed);
    };
    if (!same(agreed, plan.existing))
        return RunResult::failed(RunResult::Changed, written, 0);
    // Private until it is finished: the final mode comes just before the rename.
    if (!replace.create())
        return RunResult::failed(RunResult::CreateResult, written, replace.error());

    CopyOptions copy = request.copy;
    // Parts of whole blocks share their blocks with the result where the
    // file system can.
    copy.cloneBlockSize = plan.volume.kind == VolumeInfo::Kind::SharesExtents ? plan.volume.blockSize : 0;
    const FileStatus& old = plan.existing;
    PartsSeen seen;
    seen.owner = old.owner;
    seen.group = old.group;
    const bool verify = request.checksums.status == ChecksumRead::Read;
    RunResult outcome = copyParts(*parts, baseFileName, request.partSizes, replace.file(), written, copy, control, seen,
                                  verify ? &request.checksums.list : nullptr);
    if (outcome.outcome == RunResult::Finished) {
        if (control.between)
            control.between(RunStep::BeforeNaming);
        const FinalAttributes attributes = finalAttributes(old, seen, replace.file().statusAtOpen().group);
        if (const int error = replace.commit(attributes, agreed)) {
            // Something other than what was planned on has the name now.
            outcome = error == EEXIST || error == ESTALE ? RunResult::failed(RunResult::Changed, written, 0)
                                                         : RunResult::failed(RunResult::WriteFile, written, error);
        } else {
            PercentTracker::reportFlushed(control);
            outcome.folder = destination->path().isEmpty() ? QStringLiteral(".") : destination->path();
            outcome.written = written;
            for (const qint64 size : request.partSizes)
                outcome.totalSize += size;
            outcome.replaced = old.kind != FileKind::Missing;
            outcome.verified = verify;
            if (request.deleteParts) {
                const RunResult deleted = deleteJoinedParts(*parts, baseFileName, seen.entries);
                if (deleted.outcome != RunResult::Finished)
                    outcome = deleted;
                outcome.keptParts = deleted.keptParts;
                outcome.deletedParts = deleted.deletedParts;
                outcome.partsFolder = parts->path().isEmpty() ? QStringLiteral(".") : parts->path();
                // The list goes with the parts it lists, if it is still the one read.
                if (verify && deleted.outcome == RunResult::Finished && deleted.keptParts == 0)
                    parts->removeIfUnchanged(checksumFileName(baseFileName), request.checksums.entry.identity,
                                             request.checksums.entry.changed);
            }
        }
    }
    outcome.parts = partCount;
    return outcome;
}
