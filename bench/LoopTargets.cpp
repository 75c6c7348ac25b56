#include "LoopTargets.h"

#include "BenchProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace {
QString imageOf(const QString& type, const QString& scratch)
{
    return scratch + "/" + type + ".img";
}
}

bool mountTarget(const QString& type, const QString& scratch, const QString& mnt, qint64 bytes)
{
    QDir().mkpath(mnt);
    if (type == "tmpfs")
        return runTimed({"mount", "-t", "tmpfs", "-o", QString("size=%1").arg(bytes), "tmpfs", mnt}).exitCode == 0;
    const QString image = imageOf(type, scratch);
    {
        // Written out in full, as a stick's blocks all exist: in a sparse
        // image each first write into a region allocates in the host's file
        // system, which made a run into a fresh region slower by chance.
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray zeros(4 << 20, '\0');
        for (qint64 done = 0; done < bytes; done += zeros.size()) {
            if (file.write(zeros.constData(), qMin<qint64>(zeros.size(), bytes - done)) < 0)
                return false;
        }
        if (!file.flush() || ::fsync(file.handle()) != 0)
            return false;
    }
    // Without discarding: both tools otherwise discard every block of the
    // device, which on a loop device punches the image full of holes again.
    const QStringList mkfs = type == "xfs" ? QStringList{"mkfs.xfs", "-q", "-K", "-m", "reflink=1", image}
                                           : QStringList{"mkfs.ext4", "-q", "-F", "-E", "nodiscard", image};
    return runTimed(mkfs).exitCode == 0 && runTimed({"mount", "-o", "loop", image, mnt}).exitCode == 0;
}

void unmountTarget(const QString& type, const QString& scratch, const QString& mnt)
{
    runTimed({"umount", mnt});
    QFile::remove(imageOf(type, scratch));
}

double writtenMiB(const QString& mnt)
{
    QProcess findmnt;
    findmnt.start("findmnt", {"-no", "SOURCE", mnt});
    findmnt.waitForFinished();
    const QString device = QString::fromLocal8Bit(findmnt.readAllStandardOutput()).trimmed();
    QFile stat;
    if (device.startsWith("/dev/loop"))
        stat.setFileName("/sys/block/" + device.mid(5) + "/stat");
    if (stat.fileName().isEmpty() || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QStringList fields = QString::fromLatin1(stat.readAll()).simplified().split(' ');
    return fields.value(6).toDouble() * 512 / 1048576; // sectors written, of 512 bytes
}
