#include "JoinJob.h"

#include "PartSet.h"
#include "SysFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <limits>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {
constexpr auto TemporaryTail = ".parzello-tmp";
// A 32-bit number in base 36 has at most seven digits.
constexpr qsizetype RandomPartLength = 7;
// The longest file name (without folder) most file systems take, in bytes.
constexpr qsizetype MaxFileNameBytes = 255;

// The longest start of name, cut between characters, that takes at most
// maxBytes bytes as a file name.
QString leadingCharacters(const QString& name, qsizetype maxBytes)
{
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < name.size()) {
        const qsizetype next = end + (name.at(end).isHighSurrogate() && end + 1 < name.size() ? 2 : 1);
        bytes += QFile::encodeName(name.mid(end, next - end)).size();
        if (bytes > maxBytes)
            break;
        end = next;
    }
    return name.left(end);
}

bool sameFile(const QString& a, const QString& b)
{
    if (identityOf(a) == identityOf(b))
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}
}

QString joinTemporaryPrefix(const QString& result)
{
    const QFileInfo info(result);
    // Dot, name, dot, random part, tail: a name that nearly fills the limit
    // itself gives only as much of its start as leaves room for the rest.
    const qsizetype room = MaxFileNameBytes - 2 - RandomPartLength - qsizetype(qstrlen(TemporaryTail));
    return info.dir().filePath(QStringLiteral(".") + leadingCharacters(info.fileName(), room) + QStringLiteral("."));
}

RunResult joinTargetRefusal(const QString& result, qint64 partCount)
{
    const FileStatus existing = statusOf(result, true);
    if (existing.kind == FileKind::Directory)
        return RunResult::failed(RunResult::CreateResult, result, EISDIR);
    // The result takes the name over; a pipe or device node (/dev/null...)
    // is not the user's file to replace.
    if (existing.kind == FileKind::Other)
        return RunResult::failed(RunResult::NotRegular, result, EINVAL);
    // Writing the result over one of its own parts would destroy the input.
    if (existing.kind == FileKind::Regular) {
        for (qint64 number = 1; number <= partCount; ++number) {
            if (sameFile(result, partFileName(result, number)))
                return RunResult::failed(RunResult::CreateResult, result, EINVAL);
        }
    }
    return {};
}

namespace {
// Creates the temporary file with a fresh random name.
bool createTemporary(const QString& result, SysFile& file, QString& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = joinTemporaryPrefix(result)
               + QString::number(QRandomGenerator::global()->generate(), 36) + TemporaryTail;
        if (file.createNew(name))
            return true;
        if (file.error() != EEXIST)
            return false;
    }
    return false;
}

// A replaced result keeps the permissions the old file had.
void keepPermissions(const QString& result, const SysFile& file)
{
#ifndef Q_OS_WIN
    struct stat st;
    if (::stat(QFile::encodeName(result).constData(), &st) == 0)
        ::fchmod(file.fd(), st.st_mode & 07777);
#else
    Q_UNUSED(result);
    Q_UNUSED(file);
#endif
}

RunResult copyParts(const JoinRequest& request, SysFile& out, const QString& tempName, RunControl& control)
{
    PercentTracker tracker(control, request.totalSize);
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    for (qint64 number = 1; number <= request.partCount; ++number) {
        const QString partName = partFileName(request.result, number);
        SysFile part;
        if (!part.openRead(partName))
            return RunResult::failed(part.notRegular() ? RunResult::NotRegular : RunResult::OpenPart, partName,
                                     part.error());
        const CopyOutcome copied = copyRange(part, 0, out, std::numeric_limits<qint64>::max(),
                                             request.copy, progress);
        switch (copied.status) {
        case CopyOutcome::Done:
        case CopyOutcome::EndOfInput:
            break;
        case CopyOutcome::ReadFailed:
            return RunResult::failed(RunResult::ReadFile, partName, copied.error);
        case CopyOutcome::WriteFailed:
            return RunResult::failed(RunResult::WriteFile, request.result, copied.error);
        case CopyOutcome::Cancelled: {
            RunResult stopped;
            stopped.outcome = RunResult::Stopped;
            return stopped;
        }
        }
    }
    if (!out.close())
        return RunResult::failed(RunResult::WriteFile, request.result, out.error());
    if (const int error = replaceFile(tempName, request.result))
        return RunResult::failed(RunResult::WriteFile, request.result, error);
    return {};
}
}

RunResult joinParts(const JoinRequest& request, RunControl& control)
{
    const QFileInfo result(request.result);
    if (request.result.isEmpty() || result.fileName().isEmpty())
        return RunResult::failed(RunResult::CreateResult, request.result, ENOENT);
    if (RunResult refusal = joinTargetRefusal(request.result, request.partCount);
        refusal.outcome != RunResult::Finished)
        return refusal;

    SysFile out;
    QString tempName;
    if (!createTemporary(request.result, out, tempName))
        return RunResult::failed(RunResult::CreateResult, request.result, out.error());
    if (result.exists())
        keepPermissions(request.result, out);

    RunResult outcome = copyParts(request, out, tempName, control);
    if (outcome.outcome != RunResult::Finished) {
        out.close();
        removeEntry(tempName, false);
    }
    outcome.parts = request.partCount;
    return outcome;
}
