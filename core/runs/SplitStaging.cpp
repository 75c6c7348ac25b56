#include "SplitStaging.h"

#include "PartSet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

namespace {
constexpr auto TemporaryTail = ".parzello-tmp";
// The tag is a 32-bit number in base 36: at most seven characters.
constexpr qsizetype TagLength = 7;
// "-" and four digits: which part a temporary holds.
constexpr qsizetype NumberLength = 5;
constexpr qsizetype MaxFileNameBytes = 255;
// "~" and 16 hexadecimal digits stand for the end of a name that was cut.
constexpr qsizetype HashLength = 17;

QString prefixName(const QString& baseFileName)
{
    const qsizetype room = MaxFileNameBytes - 2 - TagLength - NumberLength - qsizetype(qstrlen(TemporaryTail));
    if (QFile::encodeName(baseFileName).size() <= room)
        return u'.' + baseFileName + u'.';
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(baseFileName), QCryptographicHash::Sha1);
    return u'.' + leadingCharacters(baseFileName, room - HashLength) + u'~'
           + QString::fromLatin1(hash.toHex().left(HashLength - 1)) + u'.';
}

QString randomTag()
{
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

qint64 partNumberOfPath(const QString& path)
{
    return partNumberOf(QFileInfo(path).fileName());
}

// Gives the temporary its final mode, provided the name still leads to the
// file this run wrote (never through a link). 0 or the error number.
int settle(const QString& temporary, const FileIdentity& written, quint32 mode)
{
    SysFile file;
    if (!file.openExistingNoFollow(temporary))
        return file.error();
    const FileIdentity named = file.statusAtOpen().identity;
    // Without inode numbers (Windows) the name is trusted as created.
    if (written.valid && !(named == written))
        return EEXIST; // another file was put under the name
    if (!file.setMode(mode))
        return file.error();
    return 0;
}
}

QString splitTemporaryPrefix(const QString& baseName)
{
    const QFileInfo base(baseName);
    return base.dir().filePath(prefixName(base.fileName()));
}

bool isSplitTemporaryOf(const QString& entryName, const QString& baseName)
{
    const QString prefix = prefixName(QFileInfo(baseName).fileName());
    const QString tail = QString::fromLatin1(TemporaryTail);
    if (!entryName.startsWith(prefix) || !entryName.endsWith(tail))
        return false;
    const QStringView middle = QStringView(entryName).mid(prefix.size(), entryName.size() - prefix.size() - tail.size());
    const qsizetype dash = middle.size() - NumberLength;
    if (dash < 1 || dash > TagLength || middle.at(dash) != u'-')
        return false;
    const auto isTag = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    return std::all_of(middle.begin(), middle.begin() + dash, isTag)
           && std::all_of(middle.begin() + dash + 1, middle.end(), isDigit);
}

int removeStaleSplitTemporaries(const QString& baseName)
{
    const QFileInfo prefix(splitTemporaryPrefix(baseName));
    int removed = 0;
    for (const QString& name : entryNamesStartingWith(prefix.path(), prefix.fileName())) {
        const QString path = QDir(prefix.path()).filePath(name);
        if (isSplitTemporaryOf(name, baseName) && statusOf(path, false).kind == FileKind::Regular
            && removeEntry(path, false) == 0)
            ++removed;
    }
    return removed;
}

quint32 partModeFor(const FileStatus& source)
{
    return source.mode & 0666 & ~creationMask();
}

QString splitAftermathText(const RunResult& result, Language language)
{
    if (result.outcome == RunResult::Finished)
        return {};
    switch (result.oldSet) {
    case RunResult::Kept:
        return GetTextOrDefault(QStringLiteral("IDS_86"), language);
    case RunResult::Deleted:
        return GetTextOrDefault(QStringLiteral("IDS_87"), language);
    case RunResult::Untouched:
        break;
    }
    // Without an old set, say so only where parts were being written.
    switch (result.failure) {
    case RunResult::None:
    case RunResult::CreatePart:
    case RunResult::WriteFile:
    case RunResult::ReadFile:
    case RunResult::Changed:
        return GetTextOrDefault(QStringLiteral("IDS_88"), language);
    default:
        return {};
    }
}

SplitStaging::SplitStaging(const QString& baseName, quint32 finalMode) : m_base(baseName), m_finalMode(finalMode) {}

SplitStaging::~SplitStaging()
{
    discard();
}

bool SplitStaging::createNext(SysFile& file)
{
    const QString number = QStringLiteral("-%1").arg(m_temporaries.size() + 1, 4, 10, QLatin1Char('0'));
    const QString prefix = splitTemporaryPrefix(m_base);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = prefix + randomTag() + number + QLatin1String(TemporaryTail);
        if (file.createNew(name, 0600)) {
            m_temporaries.append(name);
            m_identities.append(identityOf(file));
            return true;
        }
        if (file.error() != EEXIST)
            return false;
    }
    return false;
}

void SplitStaging::discard()
{
    for (const QString& name : std::as_const(m_temporaries))
        removeEntry(name, false);
    m_temporaries.clear();
    m_identities.clear();
}

RunResult SplitStaging::publish()
{
    const qint64 count = m_temporaries.size();
    const QList<SetEntry> old = findSetEntries(m_base);
    const QString firstName = partFileName(m_base, 1);
    const bool hadOldSet = !old.isEmpty();
    QStringList named; // parts of this run already under their names

    const auto fail = [&](RunResult::Failure failure, const QString& name, int error, bool oldSetWhole) {
        for (const QString& part : std::as_const(named))
            removeEntry(part, false);
        discard();
        if (!oldSetWhole) {
            for (const SetEntry& entry : findSetEntries(m_base))
                removeEntry(entry.path, entry.kind == SetEntry::Directory);
        }
        RunResult failed = RunResult::failed(failure, name, error);
        failed.oldSet = !hadOldSet ? RunResult::Untouched : oldSetWhole ? RunResult::Kept : RunResult::Deleted;
        return failed;
    };

    for (const SetEntry& entry : old) {
        if (entry.path == firstName) {
            if (const int error = removeEntry(entry.path, entry.kind == SetEntry::Directory))
                return fail(RunResult::DeleteOldSet, entry.path, error, true);
        }
    }
    // A rename replaces a file, a link or the like, but not a folder.
    for (const SetEntry& entry : old) {
        const qint64 number = partNumberOfPath(entry.path);
        const bool replaced = number >= 2 && number <= count && entry.kind != SetEntry::Directory;
        if (entry.path == firstName || replaced)
            continue;
        if (const int error = removeEntry(entry.path, entry.kind == SetEntry::Directory))
            return fail(RunResult::DeleteOldSet, entry.path, error, false);
    }
    const auto name = [&](qint64 number) {
        const QString part = partFileName(m_base, number);
        if (const int error = settle(m_temporaries[number - 1], m_identities[number - 1], m_finalMode))
            return error;
        if (const int error = replaceFile(m_temporaries[number - 1], part))
            return error;
        named.append(part);
        return 0;
    };
    for (qint64 number = 2; number <= count; ++number) {
        if (const int error = name(number))
            return fail(RunResult::CreatePart, partFileName(m_base, number), error, false);
    }
    if (count >= 1) {
        if (const int error = name(1))
            return fail(RunResult::CreatePart, firstName, error, false);
    }
    m_temporaries.clear();
    m_identities.clear();
    RunResult done;
    done.parts = count;
    return done;
}
