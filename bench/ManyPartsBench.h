#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Splits into many small parts, where the flush of the parts is most of the
// work, against `split -b … && sync`.
struct ManyPartsSetup {
    QString parzello; // the batch command line
    QString baseline; // another build's, timed beside it (empty: none)
    int rounds = 7;
    // Where the parts go: the scratch folder's own file system ("here") and
    // any of the loop-mounted xfs and ext4 and a tmpfs.
    QStringList targets{"here", "xfs", "ext4", "tmpfs"};
};

bool manyPartsCase(const ManyPartsSetup& setup, const QTemporaryDir& scratch);
