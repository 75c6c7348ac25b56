/*
 * Settles what a join comes to before anything is written. planJoin surveys the parts, compares
 * them with what the page showed, puts them through the refusals in a fixed order and then fills
 * the request; the small functions above it each answer one of its questions. The first check that
 * fails ends the plan, so later steps rely on the earlier ones. The folders opened here travel in
 * the request, so the run works on the same ones.
 */
#include "JoinStart.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <tuple>

QString baseNameOfPart(const QString& partName)
{
    // The suffix has seven characters: "photo.dd0001" gives "photo", while ".dd0001" alone is not
    // longer than the suffix and gives an empty name.
    return partName.size() > PartSuffixLength ? partName.chopped(PartSuffixLength) : QString();
}

QString joinBaseForTyped(const QString& typed)
{
    // The number is read from the file name alone, but the suffix is cut from the whole text, so
    // the folder stays: "data/a.dd0002" gives "data/a".
    return partNumberOf(QFileInfo(typed).fileName()) > 0 ? baseNameOfPart(typed) : typed;
}

RunResult surveyRefusal(const SetSurvey& survey)
{
    for (const SetEntry& entry : survey.entries) {
        // An error number means the entry could not be looked at, so it is reported as such before
        // its kind is judged.
        if (entry.kind == SetEntry::Other && entry.error != 0)
            return RunResult::failed(RunResult::OpenPart, entry.path, entry.error);
        if (entry.kind == SetEntry::Other)
            return RunResult::failed(RunResult::NotRegular, entry.path, 0);
    }
    return {};
}

namespace {
QString suffixOf(const SetEntry& entry)
{
    return entry.path.right(PartSuffixLength);
}
}

JoinRequest joinRequestFor(const QString& result, const SetSurvey& survey, const CopyOptions& copy)
{
    // Slot number - 1 holds part number, so part 3 is at index 2. A slot stays -1 when no regular
    // file was found for it.
    JoinRequest request{result, QList<qint64>(survey.count, -1), copy, nullptr};
    request.partAllocated = QList<qint64>(survey.count, -1);
    // Part n is the entry whose suffix reads n with four digits.
    for (const SetEntry& entry : survey.entries) {
        const qint64 number = partNumberOf(entryName(entry));
        // The range check keeps the index inside the lists, whose length is the survey's count.
        if (number >= 1 && number <= survey.count && entry.kind == SetEntry::RegularFile) {
            request.partSizes[number - 1] = entry.size;
            request.partAllocated[number - 1] = entry.allocated;
        }
    }
    return request;
}

RunResult missingPartRefusal(const QString& result, const SetSurvey& survey)
{
    QHash<QString, SetEntry::Kind> kinds;
    // Keyed by suffix, so the lookup below does not depend on how the folder in each path is
    // spelt.
    for (const SetEntry& entry : survey.entries)
        kinds.insert(suffixOf(entry), entry.kind);
    // Goes up by number, so the lowest unusable part is the one named: with parts 1 and 3 and a
    // count of 3, part 2 gives ENOENT.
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
    // Sorted, so the order in which the folder listed its entries does not matter. The kind is
    // compared too: a file that became a folder is a change even at the same size.
    const auto figures = [](const SetSurvey& survey) {
        QList<std::tuple<QString, qint64, int>> list;
        for (const SetEntry& entry : survey.entries)
            list.append({suffixOf(entry), entry.size, int(entry.kind)});
        std::sort(list.begin(), list.end());
        return list;
    };
    return figures(shown) == figures(now);
}

JoinStart planJoin(const QString& resultName, const SetSurvey* shown, const QString& targetFolder,
                   const CopyOptions& copy, std::shared_ptr<const VolumeProbe> volumes, bool deleteParts,
                   bool verify)
{
    JoinStart plan;
    // Leaves the kind at its initial NothingToJoin.
    if (shown && shown->totalSize <= 0)
        return plan;
    // Empties the request, so a refusal late in the plan carries no half-filled one. The survey,
    // findings and checksums gathered so far stay for the caller.
    const auto refuse = [&](RunResult refusal) {
        plan.kind = JoinStart::Refused;
        plan.refusal = std::move(refusal);
        plan.refusal.refused = true;
        plan.request = {};
        return plan;
    };
    const QFileInfo result(resultName);
    auto parts = std::make_shared<Folder>();
    // If a page showed a set, a folder that no longer opens is a change to that set; a batch has
    // nothing to compare with and gets the refusal.
    if (result.fileName().isEmpty() || !parts->open(result.path())) {
        if (shown)
            plan.kind = JoinStart::ChangedSinceShown;
        else
            return refuse(RunResult::failed(RunResult::OpenPart, partFileName(resultName, 1), ENOENT));
        return plan;
    }
    plan.now = surveySet(*parts, result.fileName());
    // Entries get paths in the user's own spelling, which the refusals below then name.
    const QDir spelt = result.dir();
    for (SetEntry& entry : plan.now.entries)
        entry.path = spelt.filePath(entry.name);
    // Comes before the refusals on the set's content, so the user sees the new state first and not
    // a complaint about a set never shown.
    if (shown && !sameFigures(*shown, plan.now)) {
        plan.kind = JoinStart::ChangedSinceShown;
        return plan;
    }
    if (plan.now.count == 0)
        return refuse(RunResult::failed(RunResult::OpenPart, partFileName(resultName, 1), ENOENT));
    const QMap<qint64, qint64> sizes = partSizesByNumber(plan.now);
    plan.findings = findingsOf(sizes);
    if (verify) {
        plan.checksums = readChecksumFile(*parts, result.fileName());
        plan.checksums.path = result.dir().filePath(checksumFileName(result.fileName()));
        // The list can reach past the last part found: with parts 1 to 3 there and 4 listed, part
        // 4 becomes a gap that the survey alone cannot show.
        if (plan.checksums.status == ChecksumRead::Read)
            addListedParts(plan.findings, sizes, plan.checksums.list.count());
    }
    if (RunResult refusal = surveyRefusal(plan.now); refusal.outcome != RunResult::Finished)
        return refuse(refusal);
    // Without verify the status stays Absent, and gaps are left to missingPartRefusal below.
    switch (plan.checksums.status) {
    case ChecksumRead::Absent:
        break;
    case ChecksumRead::Read:
        if (plan.findings.hasGap()) {
            RunResult gap = RunResult::failed(RunResult::OpenPart, partFileName(resultName, plan.findings.firstMissing),
                                              ENOENT);
            gap.parts = plan.checksums.list.count();
            return refuse(gap);
        }
        // The map is sorted, so its last key is the highest part number; it must not be asked of
        // an empty map. With 4 parts listed and 5 found, part 5 is named.
        if (!sizes.isEmpty() && sizes.lastKey() > plan.checksums.list.count())
            return refuse(RunResult::failed(RunResult::Damaged,
                                            partFileName(resultName, plan.checksums.list.count() + 1), 0));
        break;
    case ChecksumRead::Unreadable:
    case ChecksumRead::Malformed:
        return refuse(RunResult::failed(RunResult::ChecksumUnreadable, plan.checksums.path, plan.checksums.error));
    }
    if (RunResult refusal = missingPartRefusal(resultName, plan.now); refusal.outcome != RunResult::Finished) {
        refusal.parts = plan.now.count;
        return refuse(refusal);
    }
    if (plan.now.totalSize <= 0)
        return refuse(RunResult::failed(RunResult::EmptySet, partFileName(resultName, 1), 0));

    // Parts to be deleted after the join must be this user's to delete:
    // found now, not once the result is written.
    if (deleteParts) {
        for (const SetEntry& entry : std::as_const(plan.now.entries)) {
            if (const int error = parts->writable())
                return refuse(RunResult::failed(RunResult::InTheWay, entry.path, error));
            if (!parts->mayReplace(entry.own))
                return refuse(RunResult::failed(RunResult::InTheWay, entry.path, EPERM));
        }
    }
    plan.request = joinRequestFor(resultName, plan.now, copy);
    plan.request.deleteParts = deleteParts;
    plan.request.checksums = plan.checksums;
    plan.request.targetFolder = targetFolder;
    plan.request.partsFolder = parts;
    plan.destination = joinDestination(plan.request);
    // Without a target folder the result goes beside the parts, and both roles share one open
    // Folder.
    std::shared_ptr<Folder> destination = parts;
    if (!targetFolder.isEmpty()) {
        destination = std::make_shared<Folder>();
        if (!destination->open(targetFolder))
            return refuse(RunResult::failed(RunResult::TargetFolder, targetFolder, destination->error()));
    }
    plan.request.destinationFolder = destination;
    if (!volumes)
        volumes = systemVolumes();
    plan.request.volumes = volumes;
    JoinFolderPlan there = planJoinFolders(*parts, result.fileName(), *destination, result.fileName(),
                                           plan.request.partSizes, plan.request.partAllocated, copy, *volumes);
    if (there.refusal.outcome != RunResult::Finished) {
        // The destination as the user spelt it.
        if (there.refusal.fileName == destination->filePath(result.fileName()))
            there.refusal.fileName = plan.destination;
        return refuse(there.refusal);
    }
    // Whatever has the name counts, a link to nothing too: it is what is
    // replaced. The question shows what a live link leads to.
    const FileStatus own = destination->statusOf(result.fileName(), false);
    const FileStatus followed = destination->statusOf(result.fileName(), true);
    // For a link to nothing, followed is Missing and own is the link itself, so the user is still
    // asked. The request keeps own in either case, as that is the entry to be replaced.
    plan.existing = followed.kind != FileKind::Missing ? followed : own;
    plan.request.planned = true;
    plan.request.plannedExisting = own;
    plan.kind = plan.existing.kind != FileKind::Missing ? JoinStart::AskBeforeReplacing : JoinStart::Run;
    return plan;
}
