#include "JoinJob.h"

#include "PartSet.h"
#include "SetLock.h"
#include "SplitStaging.h"
#include "SysFile.h"
#include "TargetCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <tuple>
#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <cstring>
#include <dirent.h>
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

QString suffixOf(const SetEntry& entry)
{
    return entry.path.right(PartSuffixLength);
}

// Whether other names the file that has identity id (where the system gives
// identities) or the canonical path canonical (where it does not).
bool namesSameFile(const FileIdentity& id, const QString& canonical, const QString& other)
{
    if (id.valid)
        return identityOf(other) == id;
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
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
        const FileIdentity resultId = identityOf(result);
        const QString canonical = resultId.valid ? QString() : QFileInfo(result).canonicalFilePath();
        for (qint64 number = 1; number <= partCount; ++number) {
            if (namesSameFile(resultId, canonical, partFileName(result, number)))
                return RunResult::failed(RunResult::CreateResult, result, EINVAL);
        }
    }
    return {};
}

namespace {
// Creates the temporary file with a fresh random name and locks it, so a
// later join knows it is still being written.
bool createTemporary(const QString& result, SysFile& file, QString& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = joinTemporaryPrefix(result)
               + QString::number(QRandomGenerator::global()->generate(), 36) + TemporaryTail;
        if (file.createNew(name)) {
            lockOpenFile(file.fd());
            return true;
        }
        if (file.error() != EEXIST)
            return false;
    }
    return false;
}

// A temporary of this result: the prefix, the random part, the tail.
bool isTemporaryOf(const QString& entryName, const QString& prefixName)
{
    const QString tail = QString::fromLatin1(TemporaryTail);
    if (!entryName.startsWith(prefixName) || !entryName.endsWith(tail)
        || entryName.size() <= prefixName.size() + tail.size())
        return false;
    const QStringView random = QStringView(entryName).mid(prefixName.size(),
                                                          entryName.size() - prefixName.size() - tail.size());
    return std::all_of(random.begin(), random.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); });
}

// Temporaries of this result that no running join holds were left by a
// join that was killed; they go before the new one is written. The folder
// may hold thousands of parts, so it is read as plainly as possible.
void removeStaleTemporaries(const QString& result)
{
    const QFileInfo prefix(joinTemporaryPrefix(result));
    const QString prefixName = prefix.fileName();
#ifdef Q_OS_LINUX
    DIR* folder = ::opendir(QFile::encodeName(prefix.path()).constData());
    if (!folder)
        return;
    const QByteArray start = QFile::encodeName(prefixName);
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strncmp(entry->d_name, start.constData(), size_t(start.size())) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (isTemporaryOf(name, prefixName))
            removeIfUnlocked(QDir(prefix.path()).filePath(name));
    }
    ::closedir(folder);
#else
    QDirIterator entries(prefix.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (isTemporaryOf(entries.fileName(), prefixName))
            removeIfUnlocked(entries.filePath());
    }
#endif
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

// Puts the file's data on the disk; 0 or the error number.
int flushToDisk(const SysFile& file)
{
#ifdef Q_OS_WIN
    return ::_commit(file.fd()) == 0 ? 0 : errno;
#elif defined(Q_OS_LINUX)
    return ::fdatasync(file.fd()) == 0 ? 0 : errno;
#else
    return ::fsync(file.fd()) == 0 ? 0 : errno;
#endif
}

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

qint64 sumOf(const QList<qint64>& sizes)
{
    qint64 total = 0;
    for (const qint64 size : sizes)
        total += qMax<qint64>(0, size);
    return total;
}

// Copies part n, exactly as many bytes as the survey found: a part that
// ends early, or has a byte past that size, changed since.
RunResult copyPart(const QString& partName, qint64 expected, SysFile& out, const QString& result,
                   const CopyOptions& copy, const CopyProgress& progress)
{
    SysFile part;
    if (!part.openRead(partName))
        return RunResult::failed(part.notRegular() ? RunResult::NotRegular : RunResult::OpenPart, partName,
                                 part.error());
    if (expected < 0)
        return RunResult::failed(RunResult::Changed, partName, 0);
    const CopyOutcome copied = copyRange(part, 0, out, expected, copy, progress);
    switch (copied.status) {
    case CopyOutcome::Done:
        break;
    case CopyOutcome::EndOfInput:
        return RunResult::failed(RunResult::Changed, partName, 0);
    case CopyOutcome::ReadFailed:
        return RunResult::failed(RunResult::ReadFile, partName, copied.error);
    case CopyOutcome::WriteFailed:
        return RunResult::failed(RunResult::WriteFile, result, copied.error);
    case CopyOutcome::Cancelled: {
        RunResult stopped;
        stopped.outcome = RunResult::Stopped;
        return stopped;
    }
    }
    char beyond;
    const qint64 more = part.readAt(&beyond, 1, expected);
    if (more < 0)
        return RunResult::failed(RunResult::ReadFile, partName, part.error());
    if (more > 0)
        return RunResult::failed(RunResult::Changed, partName, 0);
    return {};
}

RunResult copyParts(const JoinRequest& request, SysFile& out, const QString& tempName, RunControl& control)
{
    PercentTracker tracker(control, sumOf(request.partSizes));
    const CopyProgress progress = [&](qint64 bytes) { return tracker.advance(bytes); };
    for (qsizetype i = 0; i < request.partSizes.size(); ++i) {
        const QString partName = partFileName(request.result, i + 1);
        RunResult part = copyPart(partName, request.partSizes[i], out, request.result, request.copy, progress);
        if (part.outcome != RunResult::Finished)
            return part;
    }
    // Only a replaced file pays for the flush: a new name has nothing to lose.
    if (entryExists(request.result)) {
        if (const int error = flushToDisk(out))
            return RunResult::failed(RunResult::WriteFile, request.result, error);
    }
    if (!out.close())
        return RunResult::failed(RunResult::WriteFile, request.result, out.error());
    if (const int error = replaceFile(tempName, request.result))
        return RunResult::failed(RunResult::WriteFile, request.result, error);
    return {};
}
}

JoinRequest joinRequestFor(const QString& result, const SetSurvey& survey, const CopyOptions& copy)
{
    JoinRequest request{result, QList<qint64>(survey.count, -1), copy, nullptr};
    // Entries come in directory order; part n is the one whose suffix
    // reads n with four digits.
    for (const SetEntry& entry : survey.entries) {
        const QStringView digits = QStringView(entry.path).right(4);
        qint64 number = 0;
        bool isNumber = digits.size() == 4;
        for (const QChar c : digits) {
            isNumber = isNumber && c >= u'0' && c <= u'9';
            number = number * 10 + (c.unicode() - u'0');
        }
        if (isNumber && number >= 1 && number <= survey.count)
            request.partSizes[number - 1] = entry.size;
    }
    return request;
}

RunResult missingPartRefusal(const QString& result, const SetSurvey& survey)
{
    QHash<QString, SetEntry::Kind> kinds;
    for (const SetEntry& entry : survey.entries)
        kinds.insert(suffixOf(entry), entry.kind);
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
    const auto figures = [](const SetSurvey& survey) {
        QList<std::tuple<QString, qint64, int>> list;
        for (const SetEntry& entry : survey.entries)
            list.append({suffixOf(entry), entry.size, int(entry.kind)});
        std::sort(list.begin(), list.end());
        return list;
    };
    return figures(shown) == figures(now);
}

RunResult joinParts(const JoinRequest& request, RunControl& control)
{
    const QFileInfo result(request.result);
    if (request.result.isEmpty() || result.fileName().isEmpty())
        return RunResult::failed(RunResult::CreateResult, request.result, ENOENT);
    const qint64 partCount = request.partSizes.size();
    // No parts make no result: the file of that name is not emptied.
    if (partCount == 0)
        return RunResult::failed(RunResult::OpenPart, partFileName(request.result, 1), ENOENT);
    if (RunResult refusal = joinTargetRefusal(request.result, partCount); refusal.outcome != RunResult::Finished)
        return refusal;

    SetLock lock;
    switch (lock.acquire(request.result)) {
    case SetLock::Status::Acquired:
        break;
    case SetLock::Status::Busy:
        return RunResult::failed(RunResult::InUse, request.result, 0);
    case SetLock::Status::Failed:
        return RunResult::failed(RunResult::CreateResult,
                                 lock.nameTaken() ? SetLock::lockFileName(request.result) : request.result,
                                 lock.error());
    }
    removeStaleTemporaries(request.result);
    removeStaleSplitTemporaries(request.result);

    const auto volumes = request.volumes ? request.volumes : systemVolumes();
    if (RunResult refused = checkJoinTarget(request.result, request.partSizes, *volumes, request.copy.allowKernelCopy);
        refused.outcome != RunResult::Finished)
        return refused;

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
    outcome.parts = partCount;
    return outcome;
}
