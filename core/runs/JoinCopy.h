#pragma once

#include "ChecksumFile.h"
#include "CopyRange.h"
#include "Folder.h"
#include "RunControl.h"
#include "SysFile.h"

#include <QList>
#include <QString>

// What the join learnt of its parts while it read them, from the status
// each one had when it was opened (a link's target counts).
struct PartsSeen {
    quint32 commonMode = 07777; // the permission bits every part has
    // Set before the copy: whether that owner and that group could read
    // every part, as the parts' owners, groups and modes say.
    quint32 owner = 0;
    quint32 group = 0;
    bool ownerReadsAll = true;
    bool groupReadsAll = true;
    // Whether some part was reached through a symbolic link at its name,
    // and the one group every part has (-1: they differ).
    bool throughLink = false;
    qint64 commonGroup = -2; // -2: no part yet
    // Part n's entry as it was read (the link itself, for a link) at index n - 1.
    QList<FileStatus> entries;

    void add(const FileStatus& part, const FileStatus& entry, bool link);
};

// Copies parts 1..n of baseFileName from folder, each exactly its size in
// partSizes, one after another into out (outName, for messages) from
// offset 0. A part shorter or longer than that size, or one written to
// while it was copied (its modification or change time moved), fails the
// run (Changed); Stop gives Stopped. A part is opened, checked on its
// descriptor, copied and closed, and nothing else: a join of thousands of
// small parts makes about as many calls as cat. With verify, each part's
// SHA-256 is taken from the bytes as they are copied and compared with the
// listed one once the part is done, and the whole result's (on a second
// thread) at the end: a difference fails the run (Damaged) naming the part,
// or outName.
RunResult copyParts(const Folder& folder, const QString& baseFileName, const QList<qint64>& partSizes, SysFile& out,
                    const QString& outName, CopyOptions copy, RunControl& control, PartsSeen& seen,
                    const ChecksumList* verify = nullptr);
