// The checks against real file systems, mounted from images (as root). A
// normal user skips them with the reason; root skips only a file system the
// kernel lacks (this one has no vfat), and fails where a mount fails.
#include "JoinJob.h"
#include "JoinStart.h"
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
#include <memory>

#include <sys/mount.h>
#include <unistd.h>

namespace {
// Makes a file system of the given type in an image file and mounts it.
bool mountImage(const QTemporaryDir& dir, const QString& mkfs, const QStringList& options, qint64 size,
                const QString& mountOptions = "loop")
{
    const QString image = dir.filePath("image");
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return false;
    file.close();
    if (!runTool(mkfs, options + QStringList{image}))
        return false;
    QDir(dir.path()).mkdir("mnt");
    return runTool("mount", {"-o", mountOptions, image, dir.filePath("mnt")});
}

void unmountImage(const QTemporaryDir& dir)
{
    unmountTool(dir.filePath("mnt"));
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

    // With the checksum file a clone still clones: the digest reads the
    // cloned range once more, and the verifying join clones back.
    void reflinkClonesWithChecksums()
    {
        SKIP_UNLESS_MOUNTABLE("xfs");
        QTemporaryDir dir;
        QVERIFY2(mountImage(dir, "mkfs.xfs", {"-q", "-m", "reflink=1"}, 300 << 20),
                 "mkfs.xfs (xfsprogs) or the mount of its image failed");
        const QString source = dir.filePath("mnt/a.bin");
        writeRandomFile(source, 10000001);
        SplitRequest request{source, 3000000 / 4096 * 4096, {}};
        request.checksums = true;
        RunControl control;
        const RunResult split = splitFile(request, control);
        QFile::rename(source, dir.filePath("mnt/kept.bin"));
        // The plan holds the folder open: it goes before the unmount.
        auto plan = std::make_unique<JoinStart>(planJoin(source, nullptr, QString()));
        const RunResult join = joinParts(plan->request, control);
        const ChecksumRead::Status listed = plan->checksums.status;
        plan.reset();
        QProcess filefrag;
        filefrag.start("filefrag", {"-v", partFileName(source, 2)});
        filefrag.waitForFinished(60000);
        const QByteArray extents = filefrag.readAllStandardOutput();
        const bool same = sameContent(source, dir.filePath("mnt/kept.bin"));
        QProcess check;
        check.setWorkingDirectory(dir.filePath("mnt"));
        check.start("sha256sum", {"-c", "a.bin.parts.sha256"});
        check.waitForFinished(60000);
        const int checked = check.exitCode();
        unmountImage(dir);

        QCOMPARE(split.outcome, RunResult::Finished);
        QCOMPARE(listed, ChecksumRead::Read);
        QCOMPARE(join.outcome, RunResult::Finished);
        QVERIFY(join.verified);
        QVERIFY(same);
        QCOMPARE(checked, 0);
        QVERIFY2(extents.contains("shared"), extents.constData());
    }

    // Onto another file system the kernel cannot copy and off it again,
    // the read/write path keeps a sparse file's holes: the parts and the
    // joined result hold the very bytes in about the data's blocks. A file
    // that ends in a hole gets its full size all the same.
    void holesOntoAnotherFileSystem_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("allowKernelCopy");
        QTest::newRow("tmpfs") << "tmpfs" << true;
        QTest::newRow("tmpfs, read/write only") << "tmpfs" << false;
        QTest::newRow("xfs") << "xfs" << true;
    }
    void holesOntoAnotherFileSystem()
    {
        QFETCH(QString, type);
        QFETCH(bool, allowKernelCopy);
        SKIP_UNLESS_MOUNTABLE(type);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("back");
        const QString source = dir.filePath("sparse.img");
        const QList<std::pair<qint64, qint64>> data{{1048576 + 123, 1048576}, {20971520 + 4097, 2 << 20},
                                                    {47185920 - 5, 1048576}};
        writeHoledFile(source, 64 << 20, data);
        // XFS allocates ahead of a growing file, and a part that ends in a
        // hole is extended over those blocks: a small allocation size keeps
        // the count to what was written.
        QVERIFY(QDir(dir.path()).mkdir("mnt"));
        if (type == "tmpfs")
            QVERIFY2(mountSmallTmpfs(dir.filePath("mnt"), "80m"), "mount refused a tmpfs");
        else
            QVERIFY2(mountImage(dir, "mkfs.xfs", {"-q"}, 300 << 20, "loop,allocsize=64k"),
                     "mkfs.xfs (xfsprogs) or the mount failed");
        CopyOptions copy;
        copy.allowKernelCopy = allowKernelCopy;
        RunControl control;
        SplitRequest split{source, (10 << 20) + 3, copy};
        split.targetFolder = dir.filePath("mnt");
        const RunResult splitResult = splitFile(split, control);
        const QString base = dir.filePath("mnt/sparse.img");
        qint64 partsAllocated = 0;
        for (const QString& name : setNames(base))
            partsAllocated += allocatedBytes(dir.filePath("mnt/" + name));
        JoinRequest join = joinRequestFor(base, surveySet(base), copy);
        join.targetFolder = dir.filePath("back");
        const RunResult joinResult = joinParts(join, control);
        const int parts = int(setNames(base).size());
        if (type == "tmpfs")
            unmount(dir.filePath("mnt"));
        else
            unmountImage(dir);

        QCOMPARE(splitResult.outcome, RunResult::Finished);
        QCOMPARE(joinResult.outcome, RunResult::Finished);
        QCOMPARE(parts, 7);
        const QString joined = dir.filePath("back/sparse.img");
        QCOMPARE(QFileInfo(joined).size(), 64 << 20);
        QVERIFY(sameContent(joined, source));
        const qint64 dataBytes = 4 << 20, slack = 1 << 20;
        QVERIFY2(partsAllocated <= dataBytes + slack, qPrintable(QString::number(partsAllocated)));
        QVERIFY2(allocatedBytes(joined) <= dataBytes + slack, qPrintable(QString::number(allocatedBytes(joined))));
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
