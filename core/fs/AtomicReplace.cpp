#include "AtomicReplace.h"

#include "SetLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

namespace {
constexpr auto TemporaryTail = ".parzello-tmp";
// A 32-bit number in base 36 has at most seven digits.
constexpr qsizetype RandomPartLength = 7;
// The longest file name (without folder) most file systems take, in bytes.
constexpr qsizetype MaxFileNameBytes = 255;

// A temporary of this target: the prefix, the random part, the tail.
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
}

QString temporaryPrefixFor(const QString& target)
{
    const QFileInfo info(target);
    // Dot, name, dot, random part, tail: a name that nearly fills the limit
    // itself gives only as much of its start as leaves room for the rest.
    const qsizetype room = MaxFileNameBytes - 2 - RandomPartLength - qsizetype(qstrlen(TemporaryTail));
    return info.dir().filePath(QStringLiteral(".") + leadingCharacters(info.fileName(), room) + QStringLiteral("."));
}

AtomicReplace::~AtomicReplace()
{
    if (m_committed || m_temporary.isEmpty())
        return;
    m_file.close();
    removeEntry(m_temporary, false);
}

void AtomicReplace::removeStaleTemporaries()
{
    const QFileInfo prefix(temporaryPrefixFor(m_target));
    const QString prefixName = prefix.fileName();
    const QDir folder(prefix.path());
    for (const QString& name : entryNamesStartingWith(prefix.path(), prefixName)) {
        if (isTemporaryOf(name, prefixName))
            removeIfUnlocked(folder.filePath(name));
    }
}

bool AtomicReplace::create(quint32 mode)
{
    const QString prefix = temporaryPrefixFor(m_target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = prefix + QString::number(QRandomGenerator::global()->generate(), 36) + TemporaryTail;
        if (m_file.createNew(name, mode)) {
            m_temporary = name;
            m_file.tryLock();
            return true;
        }
        if (m_file.error() != EEXIST)
            return false;
    }
    return false;
}

int AtomicReplace::commit(const FinalAttributes& attributes)
{
    if ((attributes.durable || statusOf(m_target, false).kind != FileKind::Missing) && !m_file.flush())
        return m_file.error();
    // An owner that cannot be given leaves the file with whoever runs this,
    // who could read everything in it anyway.
    if (attributes.setOwner)
        m_file.setOwner(attributes.owner, attributes.group);
    if (attributes.setMode && !m_file.setMode(attributes.mode))
        return m_file.error();
    if (!m_file.close())
        return m_file.error();
    if (const int error = replaceFile(m_temporary, m_target))
        return error;
    m_committed = true;
    if (attributes.durable) {
        SysFile folder;
        if (folder.openFolder(QFileInfo(m_target).path()) && !folder.flush() && folder.error() != EINVAL)
            return folder.error();
    }
    return 0;
}
