#include "SplitStart.h"

#include "PartSet.h"
#include "PartSizing.h"
#include "SysFile.h"

#include <QFileInfo>

bool splitStartAllowed(qint64 totalSize, qint64 partCount)
{
    return totalSize >= 1 && partCount >= 1 && partCount <= MaxPartCount;
}

SplitStart planSplit(const SplitShown& shown, const CopyOptions& copy, std::shared_ptr<const VolumeProbe> volumes)
{
    SplitStart plan;
    const QString& name = shown.sourceField;
    const bool sameName = name == shown.measuredName;
    qint64 totalSize = shown.totalSize;
    qint64 maxPartSize = shown.maxPartSize;
    if (!sameName || QFileInfo(name).size() != shown.totalSize) {
        SysFile source;
        if (!source.openRead(name)) {
            plan.kind = SplitStart::Refused;
            plan.refusal = source.notRegular() ? RunResult::failed(RunResult::NotRegular, name, 0)
                                               : RunResult::failed(RunResult::OpenSource, name, source.error());
            return plan;
        }
        totalSize = qMax<qint64>(0, source.size());
        plan.measuredSize = totalSize;
        if (sameName) {
            plan.kind = SplitStart::ChangedSinceShown;
            return plan;
        }
        maxPartSize = maxPartSizeFor(shown.sizeField, shown.unitIndex, totalSize);
    }
    if (!splitStartAllowed(totalSize, partCountFor(totalSize, maxPartSize)))
        return plan;
    if (const QString holder = setEntryHolding(name, identityOf(name)); !holder.isEmpty()) {
        plan.kind = SplitStart::Refused;
        plan.refusal = RunResult::failed(RunResult::DeleteOldSet, holder, 0);
        return plan;
    }
    plan.kind = SplitStart::Run;
    plan.request = {name, maxPartSize, copy, std::move(volumes)};
    return plan;
}
