#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A split of a file on the scratch folder's file system into another file
// system (a loop-mounted XFS and ext4, a tmpfs) and the join back off it,
// against `split -b` and `cat`, in three states of the machine's memory.
struct TargetBenchSetup {
    QString self;     // this program, for its engine runs
    QString parzello; // the batch command line
    qint64 size = 1LL << 30;
    qint64 part = 100LL << 20;
    int rounds = 3;
    QStringList targets{"xfs", "ext4", "tmpfs"};
    QStringList states{"cold", "warm", "idle"};
    int idleSeconds = 5;
    // Besides the batch command, the engine with each of these buffers.
    QList<qint64> buffers;
    // Another build's batch command line, timed beside this one (empty: none).
    QString baseline;
};

bool targetsCase(const TargetBenchSetup& setup, const QTemporaryDir& scratch);
