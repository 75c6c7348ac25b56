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

QString joinTemporaryPrefix(const QString& result)
{
    const QFileInfo info(result);
    return info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral("."));
}

namespace {
constexpr auto TemporaryTail = ".parzello-tmp";

bool sameFile(const QString& a, const QString& b)
{
    if (identityOf(a) == identityOf(b))
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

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
            return RunResult::failed(RunResult::OpenPart, partName, part.error());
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
    if (result.isDir())
        return RunResult::failed(RunResult::CreateResult, request.result, EISDIR);
    // Writing the result over one of its own parts would destroy the input.
    if (result.exists()) {
        for (qint64 number = 1; number <= request.partCount; ++number) {
            if (sameFile(request.result, partFileName(request.result, number)))
                return RunResult::failed(RunResult::CreateResult, request.result, EINVAL);
        }
    }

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
