// The checks against real file systems, mounted from images (as root). A
// normal user skips them with the reason; root skips only a file system the
// kernel lacks (this one has no vfat), and fails where a mount fails.
#include "JoinJob.h"
#include "PartSet.h"
#include "Skips.h"
#include "SplitJob.h"
#include "TestFiles.h"
#include "VolumeProbe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

namespace {
// Makes a file system of the given type in an image file and mounts it.
bool mountImage(const QTemporaryDir& dir, const QString& mkfs, const QStringList& options, qint64 size)
{
    const QString image = dir.filePath("image");
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return false;
    file.close();
    if (!runTool(mkfs, options + QStringList{image}))
        return false;
    QDir(dir.path()).mkdir("mnt");
    return runTool("mount", {"-o", "loop", image, dir.filePath("mnt")});
}

void unmountImage(const QTemporaryDir& dir)
{
    runTool("umount", {dir.filePath("mnt")});
}

bool kernelKnows(const QString& type)
{
    QFile list("/proc/filesystems");
    if (!list.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = list.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.split('\t').constLast() == type.toLatin1())
            return true;
    }
    return false;
}

// Why a case on an image of this file system cannot run here, or empty. A
// module is loaded where the kernel has it.
QString whyNoMount(const QString& type)
{
    if (::geteuid() != 0)
        return QStringLiteral("mounting %1 needs root").arg(type);
    if (!kernelKnows(type) && (!runTool("modprobe", {"-q", type}) || !kernelKnows(type)))
        return QStringLiteral(MACHINE_LACKS "the kernel has no %1 file system").arg(type);
    return {};
}
}

// Skips with the reason why an image of this type cannot be mounted here.
#define SKIP_UNLESS_MOUNTABLE(type)                                                                                    \
    if (const QString why = whyNoMount(type); !why.isEmpty())                                                          \
    QSKIP(qPrintable(why))

class TestFileSystems : public QObject {
    Q_OBJECT
private slots:
    void smallTmpfs()
    {
        SKIP_UNLESS_MOUNTABLE("tmpfs");
        QTemporaryDir dir;
        QVERIFY2(mountSmallTmpfs(dir.path()), "mount refused a small tmpfs");
        const VolumeInfo info = systemVolumes()->volumeOf(dir.path());
        unmount(dir.path());
        QCOMPARE(info.kind, VolumeInfo::Kind::Ordinary);
        QVERIFY(info.freeBytes > 0 && info.freeBytes <= 2 << 20);
        QVERIFY(info.blockSize >= 512);
    }

    // Where parts share the source's blocks, a split needs almost no space
    // and is not refused for space it does not need; without reflink the
    // same split is refused before anything is written.
    void xfs_data()
    {
        QTest::addColumn<bool>("reflink");
        QTest::newRow("reflink") << true;
        QTest::newRow("no reflink") << false;
    }
    void xfs()
    {
        QFETCH(bool, reflink);
        SKIP_UNLESS_MOUNTABLE("xfs");
        QTemporaryDir dir;
        QVERIFY2(mountImage(dir, "mkfs.xfs", {"-q", "-m", reflink ? "reflink=1" : "reflink=0"}, 300 << 20),
                 "mkfs.xfs (xfsprogs) or the mount of its image failed");
        const QString source = dir.filePath("mnt/a.bin");
        writeRandomFile(source, 150 << 20);
        const VolumeInfo info = systemVolumes()->volumeOf(dir.filePath("mnt"));
        RunControl control;
        const RunResult result = splitFile({source, 40 << 20, {}}, control);
        QProcess filefrag;
        filefrag.start("filefrag", {"-v", partFileName(source, 2)});
        filefrag.waitForFinished(60000);
        const QByteArray extents = filefrag.readAllStandardOutput();
        const QStringList names = QDir(dir.filePath("mnt")).entryList(QDir::Files | QDir::Hidden);
        unmountImage(dir);

        QCOMPARE(info.kind, reflink ? VolumeInfo::Kind::SharesExtents : VolumeInfo::Kind::Ordinary);
        QVERIFY(info.freeBytes < 150 << 20);
        if (reflink) {
            QCOMPARE(result.outcome, RunResult::Finished);
            QCOMPARE(result.parts, 4);
            QVERIFY2(extents.contains("shared"), extents.constData());
        } else {
            QCOMPARE(result.failure, RunResult::NoSpace);
            QCOMPARE(result.needed, 150 << 20);
            QCOMPARE(names, QStringList({"a.bin"}));
        }
    }

    // Parts of whole blocks are clones of the source's ranges, and a join of
    // them clones them back; parts of a size that is not whole blocks are
    // copied. Either way they hold the very bytes.
    void reflinkClones_data()
    {
        QTest::addColumn<qint64>("partSize");
        QTest::addColumn<bool>("shared");
        QTest::newRow("whole blocks") << qint64(3000000 / 4096 * 4096) << true;
        QTest::newRow("not whole blocks") << qint64(3000001) << false;
    }
    void reflinkClones()
    {
        QFETCH(qint64, partSize);
        QFETCH(bool, shared);
        SKIP_UNLESS_MOUNTABLE("xfs");
        QTemporaryDir dir;
        QVERIFY2(mountImage(dir, "mkfs.xfs", {"-q", "-m", "reflink=1"}, 300 << 20),
                 "mkfs.xfs (xfsprogs) or the mount of its image failed");
        const QString source = dir.filePath("mnt/a.bin");
        writeRandomFile(source, 10000001);
        const RunResult split = runSplit(source, partSize);
        QFile::rename(source, dir.filePath("mnt/kept.bin"));
        const RunResult join = runJoin(source);
        const auto extents = [](const QString& path) {
            QProcess filefrag;
            filefrag.start("filefrag", {"-v", path});
            filefrag.waitForFinished(60000);
            return filefrag.readAllStandardOutput();
        };
        const QByteArray part = extents(partFileName(source, 2)), joined = extents(source);
        const bool same = sameContent(source, dir.filePath("mnt/kept.bin"));
        const bool partSame = readFile(partFileName(source, 2)) == readFile(dir.filePath("mnt/kept.bin")).mid(partSize, partSize);
        unmountImage(dir);

        QCOMPARE(split.outcome, RunResult::Finished);
        QCOMPARE(join.outcome, RunResult::Finished);
        QVERIFY(same);
        QVERIFY(partSame);
        QVERIFY2(part.contains("shared") == shared, part.constData());
        // The first part starts and ends where a clone may, whatever its size.
        QVERIFY2(joined.contains("shared"), joined.constData());
    }

    void fat()
    {
        SKIP_UNLESS_MOUNTABLE("vfat"); // FAT's own rules are also tested through the volume seam
        QTemporaryDir dir;
        QVERIFY2(mountImage(dir, "mkfs.vfat", {}, 64 << 20), "mkfs.vfat (dosfstools) or the mount of its image failed");
        const VolumeInfo info = systemVolumes()->volumeOf(dir.filePath("mnt"));
        const QString source = dir.filePath("mnt/a.bin");
        writeRandomFile(source, 1000);
        RunControl control;
        const RunResult result = splitFile({source, 4LL << 30, {}}, control);
        unmountImage(dir);
        QCOMPARE(info.kind, VolumeInfo::Kind::Fat);
        QCOMPARE(result.failure, RunResult::FatPartTooLarge);
    }
};

QTEST_GUILESS_MAIN(TestFileSystems)
#include "tst_filesystems.moc"
