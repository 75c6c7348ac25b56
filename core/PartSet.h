#pragma once

#include <QList>
#include <QString>

// A part set is the base name's file name + ".dd" + a number with at least
// four digits, beside the base: a.bin.dd0001, a.bin.dd0002, ...
QString partFileName(const QString& baseName, qint64 number);

// Length of ".dd0001": the join cuts it off a chosen first part.
inline constexpr int PartSuffixLength = 7;

// True when an entry's name (no folder) belongs to the set of baseFileName:
// that name + ".dd" + exactly four more characters, compared literally.
// Characters such as '*', '?' and '[' in a name stand only for themselves.
bool isSetMember(const QString& entryName, const QString& baseFileName);

// True for any name ending in ".dd" and four characters, as parts do.
bool looksLikePartName(const QString& fileName);

struct SetEntry {
    QString path; // folder of the base joined with the entry's name
    qint64 size;  // 0 for a directory
    bool isDirectory;
};

// Every entry of the base name's folder that belongs to its set, whatever
// its kind (hidden files and directories included), in directory order.
QList<SetEntry> findSetEntries(const QString& baseName);

struct SetSurvey {
    qint64 count = 0;
    qint64 totalSize = 0;
    QList<SetEntry> entries;
};
SetSurvey surveySet(const QString& baseName);
