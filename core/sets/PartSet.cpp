/*
 * Builds and recognises the names of a set's parts, and collects the entries in a folder that
 * belong to one set. partNumberOf decides what a part's name is; isSetMember adds the base name to
 * that test and filters the listing findSetEntries takes from a Folder. The members are then
 * looked up and classified, and surveySet adds up the result. Nothing is kept between calls.
 */
#include "PartSet.h"

#include "SysFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

QString partFileName(const QString& baseName, qint64 number)
{
    // Four is a minimum width: 7 gives .dd0007, but 10000 would give .dd10000, which partNumberOf
    // does not recognise.
    return baseName + QStringLiteral(".dd") + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

namespace {
// Windows file names are not case sensitive; elsewhere they are.
constexpr Qt::CaseSensitivity nameCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif
}

int partNumberOf(const QString& fileName)
{
    // A bare .dd0001 has no base name in front, so it is no part.
    if (fileName.size() <= PartSuffixLength)
        return 0;
    const QStringView suffix = QStringView(fileName).right(PartSuffixLength);
    if (suffix.left(3).compare(QLatin1String(".dd"), nameCase) != 0)
        return 0;
    int number = 0;
    // Only ASCII digits: QChar::isDigit would take Arabic or Devanagari ones.
    for (const QChar c : suffix.mid(3)) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

bool isSetMember(const QString& entryName, const QString& baseFileName)
{
    // The exact length keeps a part of a part out: a.bin.dd0001.dd0001 starts with a.bin and ends
    // like a part, but belongs to the set of a.bin.dd0001.
    return entryName.size() == baseFileName.size() + PartSuffixLength && entryName.startsWith(baseFileName, nameCase)
           && partNumberOf(entryName) > 0;
}

bool looksLikePartName(const QString& fileName)
{
    return partNumberOf(fileName) > 0;
}

QString entryName(const SetEntry& entry)
{
    return entry.name.isEmpty() ? QFileInfo(entry.path).fileName() : entry.name;
}

QList<SetEntry> findSetEntries(const QString& baseName)
{
    const QFileInfo base(baseName);
    if (base.fileName().isEmpty())
        return {};
    Folder folder;
    if (!folder.open(base.path()))
        return {};
    QList<SetEntry> entries = findSetEntries(folder, base.fileName());
    // The paths as the caller spelt the folder.
    const QDir spelt = base.dir();
    for (SetEntry& entry : entries)
        entry.path = spelt.filePath(entry.name);
    return entries;
}

QList<SetEntry> findSetEntries(const Folder& folder, const QString& baseFileName)
{
    QList<SetEntry> entries;
    if (baseFileName.isEmpty())
        return entries;
    // The folder's names are compared literally: the base's own characters
    // never act as wildcards.
    QStringList names = folder.namesStartingWith(baseFileName + QStringLiteral(".dd"));
    names.removeIf([&](const QString& name) { return !isSetMember(name, baseFileName); });
    // Zero padding makes name order number order for names in the same case.
    names.sort();
    entries.reserve(names.size());
    for (const QString& name : std::as_const(names)) {
        const FileStatus own = folder.statusOf(name, false);
        // Any other error keeps the entry, as Other with its error, so that a caller learns of it.
        if (own.kind == FileKind::Missing && (own.error == ENOENT || own.error == 0)) // gone since the folder was read
            continue;
        SetEntry entry{folder.filePath(name), 0, SetEntry::Other, name, own};
        entry.error = own.error;
        if (own.kind == FileKind::Directory) {
            entry.kind = SetEntry::Directory;
        } else {
            // Only a link needs the second look; one leading to a directory stays Other.
            const FileStatus target = own.kind == FileKind::Link ? folder.statusOf(name, true) : own;
            if (target.kind == FileKind::Regular) {
                entry.size = target.size;
                entry.allocated = target.allocated;
                entry.kind = SetEntry::RegularFile;
            }
        }
        entries.append(std::move(entry));
    }
    return entries;
}

namespace {
SetSurvey surveyOf(QList<SetEntry> entries)
{
    SetSurvey survey;
    survey.entries = std::move(entries);
    // Directories and other entries count too, but add 0 bytes.
    for (const SetEntry& entry : std::as_const(survey.entries)) {
        ++survey.count;
        survey.totalSize += entry.size;
    }
    return survey;
}
}

SetSurvey surveySet(const QString& baseName)
{
    return surveyOf(findSetEntries(baseName));
}

SetSurvey surveySet(const Folder& folder, const QString& baseFileName)
{
    return surveyOf(findSetEntries(folder, baseFileName));
}

