#pragma once

#include "Folder.h"
#include "SysFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A set's checksum file: NAME.parts.sha256 beside NAME.dd0001, ..., in the
// format sha256sum writes and `sha256sum -c` reads: one line per part, in
// order, then one for the whole file, each "<64 hex digits>  <name>", the
// names relative to the file's own folder. So `sha256sum -c
// --ignore-missing NAME.parts.sha256` in the parts' folder checks the
// parts without this program, and after a join (by any means) the result
// too. Its name does not match NAME.dd*, so `cat NAME.dd* > NAME` still
// joins exactly the parts, and it is not NAME.sha256, the name a download's
// own checksum usually has.
QString checksumFileName(const QString& baseFileName);

// What a checksum file lists: SHA-256 digests (32 bytes each).
struct ChecksumList {
    QList<QByteArray> parts; // part n's at index n - 1
    QByteArray whole;        // the whole file's; empty where it is not listed
    qint64 count() const { return parts.size(); }
};

// The file's text for baseFileName's set. A name holding a backslash or a
// newline is written as sha256sum writes it: the line starts with "\",
// and the name has "\\" and "\n" in their place.
QByteArray checksumFileText(const QString& baseFileName, const ChecksumList& list);

// Reads a checksum file of baseFileName's set, trusting nothing in it: at
// most MaxChecksumLines lines of at most MaxChecksumLineLength bytes, each
// a digest and a name that is exactly one of this set's part names (parts
// 1..n, each once, none left out) or the whole file's name (at most once),
// never a path; a line may end in CR LF, as sha256sum allows. ok false,
// with the first line that is wrong (1-based; 0: the file as a whole, such
// as one listing no part), otherwise.
struct ChecksumParse {
    bool ok = false;
    qint64 badLine = 0;
    ChecksumList list;
};
ChecksumParse parseChecksumFile(const QByteArray& text, const QString& baseFileName);

inline constexpr qint64 MaxChecksumLines = 10000;
inline constexpr qint64 MaxChecksumLineLength = 4096;
// No checksum file of 9999 parts with the longest names comes near this.
inline constexpr qint64 MaxChecksumFileSize = MaxChecksumLines * MaxChecksumLineLength / 4;

// The checksum file of baseFileName's set in folder, as found there.
struct ChecksumRead {
    enum Status {
        Absent,     // nothing has its name
        Read,       // list holds what it lists
        Unreadable, // it cannot be opened or read (error), or is no file
        Malformed,  // it is not a checksum file of this set (badLine)
    };
    Status status = Absent;
    int error = 0;
    qint64 badLine = 0;
    QString path;     // the folder's path joined with its name, for messages
    FileStatus entry; // the entry itself, a link not followed
    FileStatus file;  // the file read (a link followed)
    ChecksumList list;
};
// Opens the file without waiting (a named pipe under its name is no file)
// and reads at most MaxChecksumFileSize bytes of it.
ChecksumRead readChecksumFile(const Folder& folder, const QString& baseFileName);
