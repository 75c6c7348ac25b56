/*
 * Makes, recognises and clears the hidden names that stand for one file in one folder. The
 * constructor fixes the prefix once; create adds a random tag and locks the new file, isOne takes
 * a name apart by the same lengths, and removeStale joins isOne with the lock to tell leftovers
 * from files still being written. The folder is kept by reference, so it must outlive the object.
 */
#include "Temporaries.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

namespace {
constexpr auto Tail = ".parzello-tmp";
// The tag is a 32-bit number in base 36: at most seven characters.
constexpr qsizetype TagLength = 7;
// "-" and four digits: which part a temporary holds.
constexpr qsizetype NumberLength = 5;
// "~" and 16 hexadecimal digits stand for the end of a name that was cut.
constexpr qsizetype HashLength = 17;

QString prefixFor(const QString& fileName, qsizetype nameMax)
{
    // The 2 stands for the dots around the name. Under a limit of 255 the room is 255 - 2 - 7 - 5
    // - 13 = 228. The part digits are reserved for plain names too, so both kinds share one
    // prefix.
    const qsizetype room = nameMax - 2 - TagLength - NumberLength - qsizetype(qstrlen(Tail));
    // Compares the encoded size, since one character may take several bytes on disk.
    if (QFile::encodeName(fileName).size() <= room)
        return u'.' + fileName + u'.';
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(fileName), QCryptographicHash::Sha1);
    return u'.' + leadingCharacters(fileName, qMax<qsizetype>(0, room - HashLength)) + u'~'
           + QString::fromLatin1(hash.toHex().left(HashLength - 1)) + u'.';
}

bool isTagCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
}
}

Temporaries::Temporaries(const Folder& folder, const QString& fileName)
    : m_folder(folder), m_prefix(prefixFor(fileName, folder.nameMax()))
{
}

bool Temporaries::create(qint64 number, SysFile& file, QString& name) const
{
    // Part 7 gives "-0007", the exact width isOne expects; 0 gives no digits.
    const QString digits = number > 0 ? QStringLiteral("-%1").arg(number, 4, 10, QLatin1Char('0')) : QString();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = m_prefix + QString::number(QRandomGenerator::global()->generate(), 36) + digits + QLatin1String(Tail);
        if (m_folder.createNew(name, 0600, file)) {
            // Held while it is written, so no other run takes it for stale.
            file.tryLock();
            return true;
        }
        // Only a name already taken is worth another tag; any other error ends the attempts at
        // once.
        if (file.error() != EEXIST)
            return false;
    }
    return false;
}

bool Temporaries::isOne(const QString& entryName, bool numbered) const
{
    const QString tail = QString::fromLatin1(Tail);
    if (!entryName.startsWith(m_prefix) || !entryName.endsWith(tail))
        return false;
    const QStringView middle = QStringView(entryName).mid(m_prefix.size(), entryName.size() - m_prefix.size() - tail.size());
    // For "k3x9-0007" the middle has 9 characters, so the tag ends at 9 - 5 = 4. The range check
    // below also rejects an empty tag and ensures that at(tagEnd) stays inside the text.
    const qsizetype tagEnd = numbered ? middle.size() - NumberLength : middle.size();
    if (tagEnd < 1 || tagEnd > TagLength)
        return false;
    if (!std::all_of(middle.begin(), middle.begin() + tagEnd, isTagCharacter))
        return false;
    if (!numbered)
        return true;
    return middle.at(tagEnd) == u'-'
           && std::all_of(middle.begin() + tagEnd + 1, middle.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int Temporaries::removeStale(bool numbered) const
{
    int removed = 0;
    for (const QString& name : m_folder.namesStartingWith(m_prefix)) {
        if (!isOne(name, numbered))
            continue;
        SysFile file;
        // A run still writing holds its temporary locked.
        if (!m_folder.openExistingNoFollow(name, file) || file.statusAtOpen().owner != effectiveUser()
            || !file.tryLock())
            continue;
        // Passes the identity of the file opened and locked above, because the name alone could by
        // now lead to another file.
        if (m_folder.removeIfSame(name, file.statusAtOpen().identity) == 0)
            ++removed;
    }
    return removed;
}
