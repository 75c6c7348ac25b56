/*
 * Settles what a split comes to before anything is written. planSplit opens and measures the
 * source, checks it against the figures shown, opens the target folder and applies its rules; the
 * first obstacle ends the plan. Otherwise the plan holds a ready request with the open folder in
 * it, and a set already there turns Run into a question whose figures questionFor adds up.
 */
#include "SplitStart.h"

#include "PartSizing.h"
#include "SysFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

bool splitStartAllowed(qint64 totalSize, qint64 partCount)
{
    return totalSize >= 1 && partCount >= 1 && partCount <= MaxPartCount;
}

namespace {
OldSetQuestion questionFor(const Folder& folder, const SplitFolderPlan& there)
{
    OldSetQuestion question;
    // An empty path means the current folder; "." lets it be shown as an absolute one.
    question.folder = QDir::toNativeSeparators(QFileInfo(folder.path().isEmpty() ? QStringLiteral(".") : folder.path())
                                                   .absoluteFilePath());
    question.keptUntilComplete = there.keepOldSet;
    for (const SetEntry& entry : there.oldSet) {
        ++question.parts;
        if (entry.kind == SetEntry::RegularFile)
            question.totalSize += entry.size;
        const FileTime& time = entry.own.modified;
        // Nanoseconds decide only between equal seconds: 10 s 9 ns is newer than 10 s 5 ns, but
        // older than 11 s 0 ns.
        if (time.seconds > question.newest.seconds
            || (time.seconds == question.newest.seconds && time.nanoseconds > question.newest.nanoseconds))
            question.newest = time;
    }
    return question;
}
}

SplitStart planSplit(const SplitShown& shown, const QString& targetFolder, const CopyOptions& copy,
                     std::shared_ptr<const VolumeProbe> volumes, bool checksums)
{
    SplitStart plan;
    const QString& name = shown.sourceField;
    const bool sameName = name == shown.measuredName;
    const auto refuse = [&](RunResult refusal) {
        plan.kind = SplitStart::Refused;
        plan.refusal = std::move(refusal);
        plan.refusal.refused = true;
        return plan;
    };
    SysFile source;
    if (!source.openRead(name))
        return refuse(source.notRegular() ? RunResult::failed(RunResult::NotRegular, name, 0)
                                          : RunResult::failed(RunResult::OpenSource, name, source.error()));
    const FileStatus& status = source.statusAtOpen();
    qint64 totalSize = shown.totalSize;
    qint64 maxPartSize = shown.maxPartSize;
    // The shown figures hold only for the same name at the same size. A shown file that went from
    // 100 to 120 bytes gives ChangedSinceShown; another name takes its size from the file just
    // opened and its part size from the size field.
    if (!sameName || status.size != shown.totalSize) {
        totalSize = status.size;
        plan.measuredSize = totalSize;
        if (sameName) {
            plan.kind = SplitStart::ChangedSinceShown;
            return plan;
        }
        maxPartSize = maxPartSizeFor(shown.sizeField, shown.unitIndex, totalSize);
    }
    // The kind is still NotAllowed here; measuredSize stays set if the size was taken above, so
    // the page can show it.
    if (totalSize < 1 || maxPartSize < 1)
        return plan;

    auto folder = std::make_shared<Folder>();
    const QString folderName = targetFolder.isEmpty() ? QFileInfo(name).path() : targetFolder;
    if (!folder->open(folderName))
        return refuse(RunResult::failed(RunResult::TargetFolder, folderName, folder->error()));
    if (!volumes)
        volumes = systemVolumes();
    const QString baseFileName = QFileInfo(name).fileName();
    SplitFolderPlan there =
        planSplitFolder(*folder, baseFileName, name, status, maxPartSize, copy, *volumes, checksums);
    if (there.refusal.outcome != RunResult::Finished)
        return refuse(there.refusal);

    plan.kind = there.oldSet.isEmpty() ? SplitStart::Run : SplitStart::AskBeforeReplacing;
    plan.question = questionFor(*folder, there);
    // volumes is moved away here, so this must stay after planSplitFolder, which reads through it.
    plan.request = {name, maxPartSize, copy, std::move(volumes), targetFolder, folder, checksums};
    plan.destinationBase = folder->filePath(baseFileName);
    plan.oldSet = there.oldSet;
    plan.keepOldSet = there.keepOldSet;
    return plan;
}
