/*
 * Decides whether a join's result can take its name in the destination folder. The checks go from
 * the name itself, through write access and the entry to be replaced, to the volume's limits and
 * free space. The first refusal ends them, so the plan's later fields then keep their defaults.
 */
#include "JoinRules.h"

#include "PartSet.h"
#include "TargetCheck.h"

#include <cerrno>

RunResult joinDestinationRefusal(const Folder& parts, const QString& baseFileName, qint64 partCount,
                                 const Folder& destination, const QString& resultFileName)
{
    const QString shownName = destination.filePath(resultFileName);
    // Links are followed here, so a link that leads to a folder or to one of the parts is caught
    // too.
    const FileStatus existing = destination.statusOf(resultFileName, true);
    if (existing.kind == FileKind::Directory)
        return RunResult::failed(RunResult::CreateResult, shownName, EISDIR);
    // The result takes the name over; a pipe or device node (/dev/null...)
    // is not the user's file to replace.
    if (existing.kind == FileKind::Other)
        return RunResult::failed(RunResult::NotRegular, shownName, EINVAL);
    // Writing the result over one of its own parts would destroy the input.
    if (existing.kind == FileKind::Regular) {
        for (qint64 number = 1; number <= partCount; ++number) {
            // Identity is compared, not the name, which also finds a part reached by another path.
            if (parts.statusOf(partFileName(baseFileName, number), true).identity == existing.identity)
                return RunResult::failed(RunResult::OwnPart, shownName, 0);
        }
    }
    return {};
}

JoinFolderPlan planJoinFolders(const Folder& parts, const QString& baseFileName, const Folder& destination,
                               const QString& resultFileName, const QList<qint64>& partSizes,
                               const QList<qint64>& partAllocated, const CopyOptions& copy,
                               const VolumeProbe& volumes)
{
    JoinFolderPlan plan;
    const QString shownName = destination.filePath(resultFileName);
    plan.refusal = joinDestinationRefusal(parts, baseFileName, partSizes.size(), destination, resultFileName);
    if (plan.refusal.outcome != RunResult::Finished)
        return plan;
    if (const int error = destination.writable()) {
        plan.refusal = RunResult::failed(RunResult::TargetFolder, destination.path(), error);
        return plan;
    }
    // Read again without following a link: the entry itself is what gets replaced, so its own
    // status decides.
    plan.existing = destination.statusOf(resultFileName, false);
    if (plan.existing.kind != FileKind::Missing && !destination.mayReplace(plan.existing)) {
        plan.refusal = RunResult::failed(RunResult::InTheWay, shownName, EPERM);
        return plan;
    }
    plan.volume = volumes.volumeOf(destination.path());
    // Blocks are shared only with parts on the same file system.
    if (plan.volume.kind == VolumeInfo::Kind::SharesExtents
        && !(parts.status().identity.device == destination.status().identity.device))
        plan.volume.kind = VolumeInfo::Kind::Ordinary;
    // The kind set above matters here: two full 4096-byte parts on 4096-byte blocks need 8192
    // bytes when copied, but none when cloned.
    plan.refusal = checkJoinTarget(shownName, partSizes, partAllocated, plan.volume, copy.allowKernelCopy);
    return plan;
}
