#include "SplitRules.h"

#include "PartSizing.h"
#include "TargetCheck.h"

#include <QFile>
#include <cerrno>

namespace {
// A folder under a part's name can go only while it is empty.
bool emptyFolder(const Folder& folder, const QString& name)
{
    Folder inner;
    return inner.open(folder.filePath(name)) && inner.namesStartingWith(QString()).isEmpty();
}
}

SplitFolderPlan planSplitFolder(const Folder& folder, const QString& baseFileName, const QString& sourceName,
                                const FileStatus& source, qint64 partSize, const CopyOptions& copy,
                                const VolumeProbe& volumes, bool checksums)
{
    SplitFolderPlan plan;
    const qint64 total = source.size;
    partSize = qMax<qint64>(1, partSize);
    const qint64 count = partCountFor(total, partSize);
    if (count > MaxPartCount) {
        plan.refusal = RunResult::failed(RunResult::TooManyParts, sourceName, 0);
        plan.refusal.parts = count;
        return plan;
    }
    // Parts are written under shorter hidden names and named at the end: a
    // part name the folder cannot hold would fail only after the whole copy.
    const QString lastName = partFileName(baseFileName, qMax<qint64>(1, count));
    if (count > 0 && QFile::encodeName(lastName).size() > folder.nameMax()) {
        plan.refusal = RunResult::failed(RunResult::CreatePart, folder.filePath(partFileName(baseFileName, 1)),
                                         ENAMETOOLONG);
        return plan;
    }
    if (const int error = folder.writable()) {
        plan.refusal = RunResult::failed(RunResult::TargetFolder, folder.path(), error);
        return plan;
    }
    plan.oldSet = findSetEntries(folder, baseFileName);
    for (const SetEntry& entry : std::as_const(plan.oldSet)) {
        if (entry.own.identity == source.identity) {
            plan.refusal = RunResult::failed(RunResult::OwnPart, entry.path, 0);
            return plan;
        }
    }
    for (const SetEntry& entry : std::as_const(plan.oldSet)) {
        if (!folder.mayReplace(entry.own)) {
            plan.refusal = RunResult::failed(RunResult::InTheWay, entry.path, EPERM);
            return plan;
        }
        if (entry.kind == SetEntry::Directory && !emptyFolder(folder, entry.name)) {
            plan.refusal = RunResult::failed(RunResult::InTheWay, entry.path, ENOTEMPTY);
            return plan;
        }
    }
    const QString sumsName = checksumFileName(baseFileName);
    if (checksums && count > 0 && QFile::encodeName(sumsName).size() > folder.nameMax()) {
        plan.refusal = RunResult::failed(RunResult::CreatePart, folder.filePath(sumsName), ENAMETOOLONG);
        return plan;
    }
    // Only a checksum file of this very set, as a plain file, is the old
    // set's: anything else under its name is the user's, such as a list of
    // their own, and is never removed or replaced.
    plan.oldChecksums = readChecksumFile(folder, baseFileName);
    if (plan.oldChecksums.status != ChecksumRead::Absent) {
        const bool ours = plan.oldChecksums.status == ChecksumRead::Read
                          && plan.oldChecksums.entry.kind == FileKind::Regular;
        if (!ours) {
            const QString path = plan.oldChecksums.path;
            plan.oldChecksums = {};
            if (checksums) {
                plan.refusal = RunResult::failed(RunResult::ChecksumInTheWay, path, EEXIST);
                return plan;
            }
        } else if (!folder.mayReplace(plan.oldChecksums.entry)) {
            plan.refusal = RunResult::failed(RunResult::InTheWay, plan.oldChecksums.path, EPERM);
            return plan;
        }
    }
    plan.volume = volumes.volumeOf(folder.path());
    // Blocks are shared only with a source on the same file system.
    if (plan.volume.kind == VolumeInfo::Kind::SharesExtents && !(source.identity.device == folder.status().identity.device))
        plan.volume.kind = VolumeInfo::Kind::Ordinary;
    // The list's size is known before any digest: its lines differ only in them.
    qint64 listBytes = 0;
    if (checksums && count > 0) {
        ChecksumList list;
        list.parts.fill(QByteArray(32, '\0'), count);
        list.whole = QByteArray(32, '\0');
        listBytes = checksumFileText(baseFileName, list).size();
    }
    plan.refusal = checkSplitTarget(sourceName, source, partSize, plan.oldSet, plan.volume, copy.allowKernelCopy,
                                    listBytes);
    if (plan.refusal.outcome != RunResult::Finished) {
        // What does not fit is the parts, in this folder.
        plan.refusal.fileName = folder.filePath(partFileName(baseFileName, 1));
        return plan;
    }
    plan.keepOldSet = plan.oldSet.isEmpty()
                      || checkSplitTarget(sourceName, source, partSize, {}, plan.volume, copy.allowKernelCopy,
                                          listBytes).outcome
                             == RunResult::Finished;
    return plan;
}
