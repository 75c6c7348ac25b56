#include "VolumeProbe.h"

#include "SysFile.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#else
#include <QStorageInfo>
#endif

namespace {
#ifdef Q_OS_LINUX
// The XFS geometry, as the kernel's XFS_IOC_FSGEOMETRY_V1 returns it; the
// header that declares it is not installed everywhere.
struct XfsGeometryV1 {
    quint32 blocksize, rtextsize, agblocks, agcount, logblocks, sectsize, inodesize, imaxpct;
    quint64 datablocks, rtblocks, rtextents, logstart;
    unsigned char uuid[16];
    quint32 sunit, swidth;
    qint32 version;
    quint32 flags, logsectsize, rtsectsize, dirblocksize;
};
constexpr unsigned long XfsGeometryV1Request = _IOR('X', 100, XfsGeometryV1);
constexpr quint32 XfsReflinkFlag = 1u << 20;

bool xfsHasReflink(const QString& folder)
{
    SysFile dir;
    if (!dir.openFolder(folder))
        return false;
    XfsGeometryV1 geometry{};
    return ::ioctl(dir.fd(), XfsGeometryV1Request, &geometry) == 0 && (geometry.flags & XfsReflinkFlag);
}

class LinuxVolumes : public VolumeProbe {
public:
    VolumeInfo volumeOf(const QString& folder) const override
    {
        const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
        VolumeInfo info;
        struct statfs fs;
        struct statvfs vfs;
        // A file system that reports no size at all (some FUSE ones) says
        // nothing about its free space either.
        if (::statfs(path.constData(), &fs) != 0 || ::statvfs(path.constData(), &vfs) != 0 || vfs.f_blocks == 0)
            return info;
        info.freeBytes = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
        info.blockSize = qMax<qint64>(512, qint64(vfs.f_frsize));
        switch (quint32(fs.f_type)) {
        case MSDOS_SUPER_MAGIC:
            info.kind = VolumeInfo::Kind::Fat;
            break;
        case BTRFS_SUPER_MAGIC:
            info.kind = VolumeInfo::Kind::SharesExtents;
            break;
        case XFS_SUPER_MAGIC:
            info.kind = xfsHasReflink(QFile::decodeName(path)) ? VolumeInfo::Kind::SharesExtents : VolumeInfo::Kind::Ordinary;
            break;
        default:
            info.kind = VolumeInfo::Kind::Ordinary;
            break;
        }
        return info;
    }
};
#else
// Elsewhere Qt names the file system; "FAT" and "FAT32" hold no file of
// 4 GiB. Copies there always write every byte, so nothing counts as shared.
class PortableVolumes : public VolumeProbe {
public:
    VolumeInfo volumeOf(const QString& folder) const override
    {
        VolumeInfo info;
        const QStorageInfo storage(folder.isEmpty() ? QStringLiteral(".") : folder);
        if (!storage.isValid() || !storage.isReady())
            return info;
        info.freeBytes = storage.bytesAvailable();
        if (storage.blockSize() > 0)
            info.blockSize = storage.blockSize();
        const QByteArray type = storage.fileSystemType().toLower();
        if (type == "fat" || type == "fat32" || type == "fat16" || type == "vfat" || type == "msdos")
            info.kind = VolumeInfo::Kind::Fat;
        else
            info.kind = VolumeInfo::Kind::Ordinary;
        return info;
    }
};
#endif
}

std::shared_ptr<const VolumeProbe> systemVolumes()
{
#ifdef Q_OS_LINUX
    static const auto probe = std::make_shared<const LinuxVolumes>();
#else
    static const auto probe = std::make_shared<const PortableVolumes>();
#endif
    return probe;
}
