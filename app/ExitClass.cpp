#include "ExitClass.h"

#include <cerrno>

ExitClass exitClassOf(const RunResult& result)
{
    if (result.outcome == RunResult::Finished)
        return ExitClass::Done;
    if (result.outcome == RunResult::Stopped)
        return ExitClass::Failed;
    switch (result.failure) {
    // The set, the folder or the user's own files say no: nothing was written.
    case RunResult::InUse:
    case RunResult::NoSpace:
    case RunResult::FatPartTooLarge:
    case RunResult::TooManyParts:
    case RunResult::TargetFolder:
    case RunResult::InTheWay:
    case RunResult::OwnPart:
    case RunResult::EmptySet:
    case RunResult::ChecksumInTheWay:
    case RunResult::ChecksumUnreadable:
        return ExitClass::Refused;
    case RunResult::OpenPart: // a gap the plan found in a set that has parts; no part at all is a missing file
        return result.refused && result.parts > 0 && (result.error == ENOENT || result.error == EISDIR)
                   ? ExitClass::Refused
                   : ExitClass::Failed;
    case RunResult::NotRegular: // a pipe or device under the result's name (a part's or the source's is input)
        return result.refused && result.error == EINVAL ? ExitClass::Refused : ExitClass::Failed;
    case RunResult::CreateResult:
        return result.error == EFBIG || result.error == EISDIR ? ExitClass::Refused : ExitClass::Failed;
    case RunResult::CreatePart: // a part's name too long for the folder is found by the plan
        return result.error == ENAMETOOLONG ? ExitClass::Refused : ExitClass::Failed;
    default:
        return ExitClass::Failed;
    }
}

ExitClass exitClassOf(const SetCheck& check)
{
    if (check.refusal.outcome != RunResult::Finished)
        return exitClassOf(check.refusal);
    switch (check.checksums.status) {
    case ChecksumRead::Absent:
        return ExitClass::Refused;
    case ChecksumRead::Unreadable:
    case ChecksumRead::Malformed:
        return ExitClass::Failed;
    case ChecksumRead::Read:
        break;
    }
    if (check.stopped || check.count(SetCheck::Damaged) > 0 || check.count(SetCheck::Unreadable) > 0)
        return ExitClass::Failed;
    return check.count(SetCheck::Missing) > 0 ? ExitClass::Refused : ExitClass::Done;
}
