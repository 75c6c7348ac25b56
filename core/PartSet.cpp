/*
 * Names the numbered parts beside a base file and finds the ones that exist. Both surveySet and
 * setEntryHolding go through findSetEntries, which reads the folder anew on each call, so two
 * calls can differ when files come or go between them. No state is kept here.
 */
#include "PartSet.h"

#include "SysFile.h"

#include <QDir>
#include <QFileInfo>

QString partFileName(const QString& baseName, qint64 number)
{
    // Four is a minimum width: 7 gives ".dd0007", but 12345 gives ".dd12345", which isSetMember
    // rejects as too long.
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

bool isSetMember(const QString& entryName, const QString& baseFileName)
{
    const QString prefix = baseFileName + QStringLiteral(".dd");
    return entryName.size() == prefix.size() + 4 && entryName.startsWith(prefix, nameCase);
}

bool looksLikePartName(const QString& fileName)
{
    // Strictly longer, so a bare ".dd0001" with no base name before it is refused.
    return fileName.size() > PartSuffixLength
           && fileName.mid(fileName.size() - PartSuffixLength, 3).compare(QStringLiteral(".dd"), nameCase) == 0;
}

QList<SetEntry> findSetEntries(const QString& baseName)
{
    const QFileInfo base(baseName);
    const QString baseFileName = base.fileName();
    QList<SetEntry> entries;
    // A path ending in a slash has no file name, and the bare prefix ".dd" would then match
    // unrelated files.
    if (baseFileName.isEmpty())
        return entries;
    // The folder's names are compared literally: the base's own characters
    // never act as wildcards.
    const QDir folder = base.dir();
    QStringList names = entryNamesStartingWith(folder.path(), baseFileName + QStringLiteral(".dd"));
    names.removeIf([&](const QString& name) { return !isSetMember(name, baseFileName); });
    names.sort();
    for (const QString& name : std::as_const(names)) {
        const QString path = folder.filePath(name);
        const FileStatus own = statusOf(path, false);
        if (own.kind == FileKind::Missing) // gone since the folder was read
            continue;
        SetEntry entry{path, 0, SetEntry::Other};
        if (own.kind == FileKind::Directory) {
            entry.kind = SetEntry::Directory;
        } else {
            // A link counts as a regular file only if its target is one, and takes the target's
            // size. A link to a folder or to nothing stays Other with size 0.
            const FileStatus target = own.kind == FileKind::Link ? statusOf(path, true) : own;
            if (target.kind == FileKind::Regular)
                entry = {path, target.size, SetEntry::RegularFile};
        }
        entries.append(entry);
    }
    return entries;
}

SetSurvey surveySet(const QString& baseName)
{
    SetSurvey survey;
    survey.entries = findSetEntries(baseName);
    for (const SetEntry& entry : std::as_const(survey.entries)) {
        // Counts entries, not the highest number: parts 0001 and 0003 alone give 2.
        ++survey.count;
        survey.totalSize += entry.size;
    }
    return survey;
}

QString setEntryHolding(const QString& baseName, const FileIdentity& file)
{
    // Empty when no entry matches; splitFile relies on this to stop before it deletes its own
    // source.
    for (const SetEntry& entry : findSetEntries(baseName)) {
        if (identityOf(entry.path, false) == file)
            return entry.path;
    }
    return {};
}
