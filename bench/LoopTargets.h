#pragma once

#include <QString>

// Another file system to write into, as a stick would be: a loop-mounted
// XFS or ext4 image of bytes bytes in the scratch folder, or a tmpfs of that
// size; type is "xfs", "ext4" or "tmpfs". false where it cannot be made
// here (no root, no mkfs).
bool mountTarget(const QString& type, const QString& scratch, const QString& mnt, qint64 bytes);
// Unmounts it and removes its image.
void unmountTarget(const QString& type, const QString& scratch, const QString& mnt);

// MiB written to a loop-mounted file system's device so far, or -1 for one
// that is not.
double writtenMiB(const QString& mnt);
