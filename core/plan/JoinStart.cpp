#include "JoinStart.h"

#include <QFileInfo>

QString baseNameOfPart(const QString& partName)
{
    return partName.size() > PartSuffixLength ? partName.chopped(PartSuffixLength) : QString();
}

QString joinBaseForTyped(const QString& typed)
{
    return partNumberOf(QFileInfo(typed).fileName()) > 0 ? baseNameOfPart(typed) : typed;
}

RunResult surveyRefusal(const SetSurvey& survey)
{
    for (const SetEntry& entry : survey.entries) {
        if (entry.kind == SetEntry::Other)
            return RunResult::failed(RunResult::NotRegular, entry.path, 0);
    }
    return {};
}

JoinStart planJoin(const QString& resultName, const SetSurvey& shown, const CopyOptions& copy,
                   std::shared_ptr<const VolumeProbe> volumes, const QString& targetFolder)
{
    JoinStart plan;
    if (shown.totalSize <= 0)
        return plan;
    plan.now = surveySet(resultName);
    if (!sameFigures(shown, plan.now)) {
        plan.kind = JoinStart::ChangedSinceShown;
        return plan;
    }
    plan.request = joinRequestFor(resultName, plan.now, copy);
    plan.request.volumes = std::move(volumes);
    plan.request.targetFolder = targetFolder;
    plan.destination = joinDestination(plan.request);
    for (const RunResult& refusal : {joinTargetRefusal(plan.destination, shown.count, resultName),
                                     missingPartRefusal(resultName, plan.now)}) {
        if (refusal.outcome != RunResult::Finished) {
            plan.kind = JoinStart::Refused;
            plan.refusal = refusal;
            plan.request = {};
            return plan;
        }
    }
    plan.existing = statusOf(plan.destination, true);
    plan.kind = plan.existing.kind != FileKind::Missing ? JoinStart::AskBeforeReplacing : JoinStart::Run;
    return plan;
}
