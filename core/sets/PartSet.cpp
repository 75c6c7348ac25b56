#include "PartSet.h"

#include "SysFile.h"

#include <QDir>
#include <QFileInfo>

QString partFileName(const QString& baseName, qint64 number)
{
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
    return entryName.size() == baseFileName.size() + PartSuffixLength && entryName.startsWith(baseFileName, nameCase)
           && partNumberOf(entryName) > 0;
}

bool looksLikePartName(const QString& fileName)
{
    return partNumberOf(fileName) > 0;
}

QList<SetEntry> findSetEntries(const QString& baseName)
{
    const QFileInfo base(baseName);
    const QString baseFileName = base.fileName();
    QList<SetEntry> entries;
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
        ++survey.count;
        survey.totalSize += entry.size;
    }
    return survey;
}

QString setEntryHolding(const QString& baseName, const FileIdentity& file)
{
    for (const SetEntry& entry : findSetEntries(baseName)) {
        if (identityOf(entry.path, false) == file)
            return entry.path;
    }
    return {};
}
