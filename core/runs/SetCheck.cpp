/*
 * Checks a set on the disk against its checksum file and gives each part a verdict and an error
 * number. The set's lock is taken first, then the list is read, the sizes are summed for the
 * progress, and the parts are hashed in turn through one buffer and one digest. A folder that
 * cannot be opened, a set in use, a list that was not read or a stop ends the check early.
 */
#include "SetCheck.h"

#include "Digest.h"
#include "Folder.h"
#include "PartSet.h"
#include "SetLock.h"
#include "SysFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace {
constexpr qint64 BufferSize = 256 << 10;
}

SetCheck checkSet(const QString& baseName, RunControl& control)
{
    SetCheck check;
    const QFileInfo base(baseName);
    Folder folder;
    if (base.fileName().isEmpty() || !folder.open(base.path())) {
        check.checksums.status = ChecksumRead::Unreadable;
        check.checksums.error = base.fileName().isEmpty() ? ENOENT : folder.error();
        check.checksums.path = base.dir().filePath(checksumFileName(base.fileName()));
        return check;
    }
    SetLock lock;
    // Only Busy refuses: the check writes no part, so it goes on where no lock could be made, as
    // in a read-only folder.
    if (lock.acquire(folder, base.fileName()) == SetLock::Status::Busy) {
        check.refusal = RunResult::failed(RunResult::InUse, folder.filePath(base.fileName()), 0);
        check.refusal.refused = true;
        return check;
    }
    if (control.between)
        control.between(RunStep::Locked);
    check.checksums = readChecksumFile(folder, base.fileName());
    if (check.checksums.status != ChecksumRead::Read)
        return check;
    const qint64 count = check.checksums.list.count();
    // Sizes first, for the progress; each part is opened only when it is read.
    qint64 total = 0;
    for (qint64 number = 1; number <= count; ++number) {
        const FileStatus status = folder.statusOf(partFileName(base.fileName(), number), true);
        total += status.kind == FileKind::Regular ? status.size : 0;
    }
    // Every part starts as Good and is only marked down later, so after a stop the parts not yet
    // reached still say Good.
    check.parts.fill(SetCheck::Good, count);
    check.errors.fill(0, count);
    PercentTracker tracker(control, total);
    std::unique_ptr<char[]> buffer(new char[BufferSize]);
    Sha256 digest;
    for (qint64 i = 0; i < count; ++i) {
        SysFile part;
        if (!folder.openRead(partFileName(base.fileName(), i + 1), part)) {
            check.parts[i] = part.error() == ENOENT ? SetCheck::Missing : SetCheck::Unreadable;
            check.errors[i] = part.error();
            continue;
        }
        for (qint64 offset = 0;;) {
            const qint64 got = part.readAt(buffer.get(), BufferSize, offset);
            if (got < 0) {
                check.parts[i] = SetCheck::Unreadable;
                check.errors[i] = part.error();
                break;
            }
            if (got == 0)
                break;
            digest.add(buffer.get(), got);
            offset += got;
            if (!tracker.advance(got)) {
                check.stopped = true;
                return check;
            }
        }
        // Taken even after a failed read: result() also resets the digest, and without that this
        // part's bytes would run into the next one's.
        const QByteArray found = digest.result();
        if (check.parts[i] == SetCheck::Good && found != check.checksums.list.parts[i])
            check.parts[i] = SetCheck::Damaged;
    }
    // Parts beyond the list are none of the set it proves, and the join
    // refuses them: they count as damaged, a gap up to them as missing.
    QList<qint64> beyond;
    for (const SetEntry& entry : findSetEntries(folder, base.fileName())) {
        if (const qint64 number = partNumberOf(entry.name); number > count)
            beyond.append(number);
    }
    // With 3 parts listed and a part 5 found, highest is 5: part 4 is appended as Missing and part
    // 5 as Damaged.
    const qint64 highest = beyond.isEmpty() ? count : *std::max_element(beyond.cbegin(), beyond.cend());
    for (qint64 number = count + 1; number <= highest; ++number) {
        check.parts.append(beyond.contains(number) ? SetCheck::Damaged : SetCheck::Missing);
        check.errors.append(0);
    }
    return check;
}
