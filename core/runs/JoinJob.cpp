#include "JoinJob.h"

#include "AtomicReplace.h"
#include "JoinCopy.h"
#include "PartSet.h"
#include "SetLock.h"
#include "SplitStaging.h"
#include "SysFile.h"
#include "TargetCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <tuple>

namespace {
QString suffixOf(const SetEntry& entry)
{
    return entry.path.right(PartSuffixLength);
}

// Whether other names the file that has identity id (where the system gives
// identities) or the canonical path canonical (where it does not).
bool namesSameFile(const FileIdentity& id, const QString& canonical, const QString& other)
{
    if (id.valid)
        return identityOf(other) == id;
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}
}

QString joinTemporaryPrefix(const QString& result)
{
    return temporaryPrefixFor(result);
}

RunResult joinTargetRefusal(const QString& result, qint64 partCount, const QString& partsBase)
{
    const QString& parts = partsBase.isEmpty() ? result : partsBase;
    const FileStatus existing = statusOf(result, true);
    if (existing.kind == FileKind::Directory)
        return RunResult::failed(RunResult::CreateResult, result, EISDIR);
    // The result takes the name over; a pipe or device node (/dev/null...)
    // is not the user's file to replace.
    if (existing.kind == FileKind::Other)
        return RunResult::failed(RunResult::NotRegular, result, EINVAL);
    // Writing the result over one of its own parts would destroy the input.
    if (existing.kind == FileKind::Regular) {
        const FileIdentity resultId = existing.identity;
        const QString canonical = resultId.valid ? QString() : QFileInfo(result).canonicalFilePath();
        for (qint64 number = 1; number <= partCount; ++number) {
            if (namesSameFile(resultId, canonical, partFileName(parts, number)))
                return RunResult::failed(RunResult::CreateResult, result, EINVAL);
        }
    }
    return {};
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
// part; otherwise the result belongs to whoever runs the join.
FinalAttributes finalAttributes(const FileStatus& old, const PartsSeen& seen)
{
    FinalAttributes attributes;
    attributes.setMode = true;
    const quint32 readWrite = seen.commonMode & 0666;
    if (old.kind != FileKind::Regular) {
        attributes.mode = 0666 & ~creationMask() & readWrite;
        return attributes;
    }
    attributes.mode = (old.mode & 0666 & readWrite) | (old.mode & 0111);
    if (mayChangeOwners() && seen.ownerReadsAll && old.owner != effectiveUser()) {
        attributes.setOwner = true;
        attributes.owner = old.owner;
        attributes.group = old.group;
        // Kept with the owner, the group reads only what it could read before.
        if (!seen.groupReadsAll)
            attributes.mode &= ~quint32(0060);
    }
    return attributes;
}
}

QString joinDestination(const JoinRequest& request)
{
    if (request.targetFolder.isEmpty())
        return request.result;
    return QDir(request.targetFolder).filePath(QFileInfo(request.result).fileName());
}

namespace {
// Two spellings of one name: the same file name in the same folder.
bool sameName(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.fileName() != second.fileName())
        return false;
    if (first.absoluteFilePath() == second.absoluteFilePath())
        return true;
    const FileIdentity folder = identityOf(first.path());
    return folder.valid ? folder == identityOf(second.path())
                        : !first.canonicalPath().isEmpty() && first.canonicalPath() == second.canonicalPath();
}

RunResult takeLock(SetLock& lock, const QString& base)
{
    switch (lock.acquire(base)) {
    case SetLock::Status::Acquired:
        return {};
    case SetLock::Status::Busy:
        return RunResult::failed(RunResult::InUse, base, 0);
    case SetLock::Status::Failed:
        break;
    }
    return RunResult::failed(RunResult::CreateResult, lock.nameTaken() ? SetLock::lockFileName(base) : base,
                             lock.error());
}
}

JoinRequest joinRequestFor(const QString& result, const SetSurvey& survey, const CopyOptions& copy)
{
    JoinRequest request{result, QList<qint64>(survey.count, -1), copy, nullptr};
    // Part n is the entry whose suffix reads n with four digits.
    for (const SetEntry& entry : survey.entries) {
        const QStringView digits = QStringView(entry.path).right(4);
        qint64 number = 0;
        bool isNumber = digits.size() == 4;
        for (const QChar c : digits) {
            isNumber = isNumber && c >= u'0' && c <= u'9';
            number = number * 10 + (c.unicode() - u'0');
        }
        if (isNumber && number >= 1 && number <= survey.count)
            request.partSizes[number - 1] = entry.size;
    }
    return request;
}

RunResult missingPartRefusal(const QString& result, const SetSurvey& survey)
{
    QHash<QString, SetEntry::Kind> kinds;
    for (const SetEntry& entry : survey.entries)
        kinds.insert(suffixOf(entry), entry.kind);
    for (qint64 number = 1; number <= survey.count; ++number) {
        const QString name = partFileName(result, number);
        const auto kind = kinds.constFind(name.right(PartSuffixLength));
        if (kind == kinds.constEnd())
            return RunResult::failed(RunResult::OpenPart, name, ENOENT);
        if (*kind == SetEntry::Directory)
            return RunResult::failed(RunResult::OpenPart, name, EISDIR);
    }
    return {};
}

bool sameFigures(const SetSurvey& shown, const SetSurvey& now)
{
    if (shown.count != now.count || shown.totalSize != now.totalSize || shown.entries.size() != now.entries.size())
        return false;
    const auto figures = [](const SetSurvey& survey) {
        QList<std::tuple<QString, qint64, int>> list;
        for (const SetEntry& entry : survey.entries)
            list.append({suffixOf(entry), entry.size, int(entry.kind)});
        std::sort(list.begin(), list.end());
        return list;
    };
    return figures(shown) == figures(now);
}

RunResult deleteJoinedParts(const QString& partsBase, const QList<FileIdentity>& joined)
{
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QString name = partFileName(partsBase, i + 1);
        const FileStatus own = statusOf(name, false);
        // A link is judged by what it leads to, as the join opened it, and
        // then removed itself.
        const FileIdentity now = own.kind == FileKind::Link ? identityOf(name, true) : own.identity;
        if ((own.kind != FileKind::Regular && own.kind != FileKind::Link) || !(now == joined[i]))
            continue;
        if (const int error = removeEntry(name, false)) {
            RunResult result = RunResult::failed(RunResult::DeletePart, name, error);
            result.parts = joined.size();
            return result;
        }
    }
    return {};
}

RunResult joinParts(const JoinRequest& request, RunControl& control)
{
    const QFileInfo result(request.result);
    if (request.result.isEmpty() || result.fileName().isEmpty())
        return RunResult::failed(RunResult::CreateResult, request.result, ENOENT);
    const QString written = joinDestination(request);
    const qint64 partCount = request.partSizes.size();
    // No parts make no result: the file of that name is not emptied.
    if (partCount == 0)
        return RunResult::failed(RunResult::OpenPart, partFileName(request.result, 1), ENOENT);
    if (RunResult refusal = joinTargetRefusal(written, partCount, request.result);
        refusal.outcome != RunResult::Finished)
        return refusal;

    // The destination's lock keeps two runs from writing one file; the
    // set's keeps a split from rewriting the parts while they are read. A
    // join into another folder reads the parts' folder only, which may be
    // read-only (a CD, a write-protected stick): there no lock file can be
    // made, and no split can rewrite the parts either.
    SetLock destinationLock;
    if (RunResult refused = takeLock(destinationLock, written); refused.outcome != RunResult::Finished)
        return refused;
    SetLock setLock;
    if (!sameName(written, request.result)) {
        if (RunResult refused = takeLock(setLock, request.result); refused.failure == RunResult::InUse)
            return refused;
    }
    AtomicReplace replace(written);
    replace.removeStaleTemporaries();
    removeStaleSplitTemporaries(request.result);

    const auto volumes = request.volumes ? request.volumes : systemVolumes();
    VolumeInfo volume = volumes->volumeOf(QFileInfo(written).path());
    // Blocks are shared only with parts on the same file system.
    if (volume.kind == VolumeInfo::Kind::SharesExtents
        && !(identityOf(QFileInfo(request.result).path()).device == identityOf(QFileInfo(written).path()).device))
        volume.kind = VolumeInfo::Kind::Ordinary;
    if (RunResult refused = checkJoinTarget(written, request.partSizes, volume, request.copy.allowKernelCopy,
                                            request.result);
        refused.outcome != RunResult::Finished)
        return refused;
    // Private until it is finished: the final mode comes just before the rename.
    if (!replace.create(0600))
        return RunResult::failed(RunResult::CreateResult, written, replace.error());

    CopyOptions copy = request.copy;
    // Parts of whole blocks share their blocks with the result where the
    // file system can.
    copy.cloneBlockSize = volume.kind == VolumeInfo::Kind::SharesExtents ? volume.blockSize : 0;
    const FileStatus old = statusOf(written, false);
    PartsSeen seen;
    seen.owner = old.owner;
    seen.group = old.group;
    RunResult outcome = copyParts(request.result, request.partSizes, replace.file(), written, copy, control, seen);
    if (outcome.outcome == RunResult::Finished) {
        FinalAttributes attributes = finalAttributes(old, seen);
        // Parts are deleted only once the result is on the disk for good.
        attributes.durable = request.deleteParts;
        if (const int error = replace.commit(attributes))
            outcome = RunResult::failed(RunResult::WriteFile, written, error);
        else if (request.deleteParts)
            outcome = deleteJoinedParts(request.result, seen.opened);
    }
    outcome.parts = partCount;
    return outcome;
}
