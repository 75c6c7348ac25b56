#pragma once

#include "Folder.h"
#include "SysFile.h"

#include <QList>
#include <QString>

// A part is the base name's file name + ".dd" + four decimal digits, 0001 to
// 9999, beside the base: a.bin.dd0001, a.bin.dd0002, ... Nothing else is a
// part: "a.bin.dd.log", "a.bin.ddcopy", "a.bin.dd0000" and "a.bin.dd10000"
// are never counted, joined or deleted as one.
QString partFileName(const QString& baseName, qint64 number);

// Length of ".dd0001": the join cuts it off a chosen first part.
inline constexpr int PartSuffixLength = 7;

// The part number a file name (no folder) carries, 1 to 9999, or 0 when the
// name is not a part's: this is the one rule for what a part is.
int partNumberOf(const QString& fileName);

// True when an entry's name (no folder) is a part of baseFileName's set: that
// name, compared literally, then a part's suffix. Characters such as '*', '?'
// and '[' in a name stand only for themselves.
bool isSetMember(const QString& entryName, const QString& baseFileName);

// True for a part's name of any set: what opens on the join page.
bool looksLikePartName(const QString& fileName);

struct SetEntry {
    // What the entry is to a join: a regular file (also through a link), a
    // directory (the entry itself, not a link to one), or anything else
    // (named pipe, socket, device, a link to a directory or to nothing).
    enum Kind { RegularFile, Directory, Other };
    QString path; // folder of the base joined with the entry's name
    qint64 size;  // of a regular file; 0 for the other kinds
    Kind kind;
    QString name = {};  // the entry's name in its folder
    FileStatus own = {}; // the entry itself, a link not followed
    qint64 allocated = 0; // bytes a regular file's blocks take (a link followed)
    int error = 0;        // an entry that could not be looked at (kind Other): why
    // Reached through a symbolic link at the part's name.
    bool isLink() const { return own.kind == FileKind::Link; }
};

// The entry's name in its folder (from its path where no name was kept).
QString entryName(const SetEntry& entry);

// Every entry of the base name's folder that belongs to its set, whatever
// its kind (hidden files and directories included), sorted by name. Only
// the folder's names are read; only the members are looked up.
QList<SetEntry> findSetEntries(const QString& baseName);
// The same in an opened folder; path is the folder's path joined with the name.
QList<SetEntry> findSetEntries(const Folder& folder, const QString& baseFileName);

struct SetSurvey {
    qint64 count = 0;
    qint64 totalSize = 0;
    QList<SetEntry> entries; // the members counted, sorted by name
};
SetSurvey surveySet(const QString& baseName);
SetSurvey surveySet(const Folder& folder, const QString& baseFileName);
