#include "PartSet.h"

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

bool isSetMember(const QString& entryName, const QString& baseFileName)
{
    const QString prefix = baseFileName + QStringLiteral(".dd");
    return entryName.size() == prefix.size() + 4 && entryName.startsWith(prefix, nameCase);
}

bool looksLikePartName(const QString& fileName)
{
    return fileName.size() > PartSuffixLength
           && fileName.mid(fileName.size() - PartSuffixLength, 3).compare(QStringLiteral(".dd"), nameCase) == 0;
}

QList<SetEntry> findSetEntries(const QString& baseName)
{
    const QFileInfo base(baseName);
    const QString baseFileName = base.fileName();
    QList<SetEntry> entries;
    if (baseFileName.isEmpty())
        return entries;
    // No name filter: QDir's filters are wildcards, and the base's own
    // characters must never act as one.
    const QDir folder = base.dir();
    const QFileInfoList all = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : all) {
        if (!isSetMember(info.fileName(), baseFileName))
            continue;
        const bool isDir = info.isDir() && !info.isSymLink();
        entries.append({folder.filePath(info.fileName()), isDir ? 0 : info.size(), isDir});
    }
    return entries;
}

SetSurvey surveySet(const QString& baseName)
{
    SetSurvey survey;
    survey.entries = findSetEntries(baseName);
    for (const SetEntry& entry : survey.entries) {
        ++survey.count;
        survey.totalSize += entry.size;
    }
    return survey;
}
