#include "JoinCopy.h"

#include "Digest.h"
#include "PartSet.h"
#include "SysFile.h"

#include <QFile>
#include <cerrno>
#include <memory>
#include <optional>

namespace {
qint64 sumOf(const QList<qint64>& sizes)
{
    qint64 total = 0;
    for (const qint64 size : sizes)
        total += qMax<qint64>(0, size);
    return total;
}

// The parts' file names in the form the open call takes, made once: only
// the four digits at the end are rewritten for each part.
class PartNames {
public:
    explicit PartNames(const QString& base) : m_base(base), m_name(nativeName(partFileName(base, 1))) {}

    const NativeChar* operator()(qint64 number)
    {
        if (number > 9999) {
            m_long = nativeName(partFileName(m_base, number));
            return m_long.data();
        }
        auto* digits = m_name.data() + m_name.size() - 4;
        for (int i = 3; i >= 0; --i, number /= 10)
            digits[i] = NativeChar('0' + number % 10);
        return m_name.data();
    }

private:
    const QString& m_base;
    decltype(nativeName(QString())) m_name;
    decltype(nativeName(QString())) m_long;
};

RunResult stopped()
{
    RunResult result;
    result.outcome = RunResult::Stopped;
    return result;
}
}

// A user other than a part's owner reads it only through its group or
// others' bits; which groups that user belongs to is not known here, so
// only others' bits count for them.
void PartsSeen::add(const FileStatus& part, const FileStatus& entry, bool link)
{
    commonMode &= part.mode;
    const bool ownerReads = owner == 0 || (part.owner == owner ? (part.mode & 0400) : (part.mode & 0004));
    ownerReadsAll = ownerReadsAll && ownerReads;
    groupReadsAll = groupReadsAll && ((part.group == group && (part.mode & 0040)) || (part.mode & 0004));
    throughLink = throughLink || link;
    if (commonGroup == -2)
        commonGroup = part.group;
    else if (commonGroup != qint64(part.group))
        commonGroup = -1;
    entries.append(entry);
}

RunResult copyParts(const Folder& folder, const QString& baseFileName, const QList<qint64>& partSizes, SysFile& out,
                    const QString& outName, CopyOptions copy, RunControl& control, PartsSeen& seen,
                    const ChecksumList* verify)
{
    // Made only to verify: the first digest loads libcrypto.
    std::optional<Sha256> partDigest;
    std::unique_ptr<BackgroundSha256> wholeDigest;
    if (verify) {
        partDigest.emplace();
        if (!verify->whole.isEmpty())
            wholeDigest = std::make_unique<BackgroundSha256>();
        copy.onData = [&](const char* data, qint64 size) {
            partDigest->add(data, size);
            if (wholeDigest)
                wholeDigest->add(data, size);
        };
    }
    PercentTracker tracker(control, sumOf(partSizes));
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    PartNames names(baseFileName);
    qint64 offset = 0;
    for (qsizetype i = 0; i < partSizes.size(); ++i) {
        const qint64 number = i + 1;
        const qint64 expected = partSizes[i];
        const auto partName = [&] { return folder.filePath(partFileName(baseFileName, number)); };
        SysFile part;
        // Opened without following a link first: a plain part costs no
        // extra call, and a link is known as one, as its target's folder
        // may be what kept the data private.
        bool link = false;
        FileStatus entry;
        if (!folder.openRead(names(number), part, false)) {
            link = part.error() == ELOOP;
            if (link) {
                entry = folder.statusOf(partFileName(baseFileName, number), false);
                folder.openRead(names(number), part, true);
            }
            if (!part.isOpen())
                return RunResult::failed(part.notRegular() ? RunResult::NotRegular : RunResult::OpenPart, partName(),
                                         part.error());
        }
        const FileStatus& status = part.statusAtOpen();
        if (!link)
            entry = status;
        if (expected < 0 || status.size != expected)
            return RunResult::failed(RunResult::Changed, partName(), 0);
        seen.add(status, entry, link);

        const CopyOutcome copied = copyRange(part, 0, out, offset, expected, copy, progress);
        if (copied.cloneRefused)
            copy.cloneBlockSize = 0;
        if (copied.copyFileRangeRefused)
            copy.tryCopyFileRange = false;
        switch (copied.status) {
        case CopyOutcome::Done:
            break;
        case CopyOutcome::EndOfInput:
            return RunResult::failed(RunResult::Changed, partName(), 0);
        case CopyOutcome::ReadFailed:
            return RunResult::failed(RunResult::ReadFile, partName(), copied.error);
        case CopyOutcome::WriteFailed:
            return RunResult::failed(RunResult::WriteFile, outName, copied.error);
        case CopyOutcome::Cancelled:
            return stopped();
        }
        offset += expected;
        // A part that grew, or was written to in place, while it was copied
        // would give a result that is neither version.
        const FileStatus after = part.currentStatus();
        if (after.kind != FileKind::Regular)
            return RunResult::failed(RunResult::ReadFile, partName(), part.error());
        // The change time too: no one can set it back after writing.
        if (after.size != expected || !(after.modified == status.modified) || !(after.changed == status.changed))
            return RunResult::failed(RunResult::Changed, partName(), 0);
        if (verify && (i >= verify->parts.size() || partDigest->result() != verify->parts[i]))
            return RunResult::failed(RunResult::Damaged, partName(), 0);
    }
    if (wholeDigest && wholeDigest->result() != verify->whole)
        return RunResult::failed(RunResult::Damaged, outName, 0);
    return {};
}
