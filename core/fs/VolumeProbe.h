#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

// What a run needs to know of the file system that holds a folder before it
// deletes or writes anything there.
struct VolumeInfo {
    enum class Kind {
        Unknown,       // no checks: the copy reports a full disk itself
        Ordinary,      // every byte written takes space
        SharesExtents, // a copy within the volume shares the source's blocks (btrfs, XFS with reflink)
        Fat,           // vfat/msdos: no file can reach 4 GiB
    };
    Kind kind = Kind::Unknown;
    qint64 freeBytes = -1;   // what an unprivileged user may still write; -1 unknown
    qint64 blockSize = 4096; // the unit in which files take space
};

// The seam between the runs and the file system's answers, so tests can
// stand in a FAT drive or a nearly full one.
class VolumeProbe {
public:
    virtual ~VolumeProbe() = default;
    virtual VolumeInfo volumeOf(const QString& folder) const = 0;
};

// The real file systems: statfs/statvfs on Linux (with the XFS geometry for
// reflink), the storage information Qt offers elsewhere.
std::shared_ptr<const VolumeProbe> systemVolumes();
