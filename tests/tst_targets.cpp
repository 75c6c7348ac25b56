// Splits into another folder and joins out of one: everything a run writes
// or checks follows the target, the source's folder is only read. Cases on
// real mounts (a small tmpfs, a read-only bind mount, XFS shut down during a
// run) need root, as in CI.
#include "JoinJob.h"
#include "JoinRules.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "SetLock.h"
#include "Skips.h"
#include "SplitJob.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

namespace {
// A FAT drive (or a nearly full one) in one folder only, ordinary elsewhere.
class OneFolderVolumes : public VolumeProbe {
public:
    OneFolderVolumes(QString folder, VolumeInfo info) : m_folder(std::move(folder)), m_info(info) {}
    VolumeInfo volumeOf(const QString& folder) const override
    {
        if (QFileInfo(folder).canonicalFilePath() == QFileInfo(m_folder).canonicalFilePath())
            return m_info;
        return {VolumeInfo::Kind::Ordinary, qint64(1) << 50, 4096};
    }

private:
    QString m_folder;
    VolumeInfo m_info;
};

RunResult splitInto(const QString& source, qint64 partSize, const QString& target,
                    std::shared_ptr<const VolumeProbe> volumes = nullptr, RunControl* control = nullptr)
{
    RunControl own;
    SplitRequest request{source, partSize, {}, std::move(volumes)};
    request.targetFolder = target;
    return splitFile(request, control ? *control : own);
}

RunResult joinInto(const QString& result, const QString& target, std::shared_ptr<const VolumeProbe> volumes = nullptr)
{
    RunControl control;
    JoinRequest request = joinRequestFor(result, surveySet(result));
    request.targetFolder = target;
    request.volumes = std::move(volumes);
    return joinParts(request, control);
}

// Makes a 300 MiB XFS image and mounts it (loop) on mnt, made here.
bool mountXfsImage(const QString& image, const QString& mnt)
{
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(300 << 20))
        return false;
    file.close();
    return runTool("mkfs.xfs", {"-q", image}) && QDir().mkpath(mnt) && runTool("mount", {"-o", "loop", image, mnt});
}

#define REQUIRE_ROOT(what)                                                                                             \
    if (::geteuid() != 0)                                                                                              \
    QSKIP(what " needs root")
}

class TestTargets : public QObject {
    Q_OBJECT
private slots:
    // Parts land in a target on another file system, byte for byte what
    // split -b writes there, and nothing appears beside the source.
    void splitIntoTmpfsMatchesGnuSplit()
    {
        REQUIRE_ROOT("mounting a tmpfs");
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("src");
        QDir(dir.path()).mkdir("stick");
        const QString stick = dir.filePath("stick");
        QVERIFY2(mountSmallTmpfs(stick, "8m"), "mount refused a small tmpfs");
        const QString source = dir.filePath("src/movie.bin");
        writeRandomFile(source, 3 * 1000 * 1000 + 17);
        const QStringList beside = folderEntries(dir.filePath("src"));

        const RunResult run = splitInto(source, 1000 * 1000, stick);
        QCOMPARE(run.outcome, RunResult::Finished);
        QCOMPARE(run.parts, 4);
        QCOMPARE(folderEntries(dir.filePath("src")), beside);
        QVERIFY(gnuSplit(source, 1000 * 1000, stick + "/gnu."));
        for (int n = 1; n <= 4; ++n) {
            const QString ours = partFileName(stick + "/movie.bin", n);
            QVERIFY2(sameContent(ours, stick + QStringLiteral("/gnu.%1").arg(n, 4, 10, QLatin1Char('0'))),
                     qPrintable(ours));
        }
        QCOMPARE(folderEntries(stick).size(), 8); // our 4 and split's 4: no lock or temporary left
        unmount(stick);
    }

    // A source on read-only media is split into a writable target.
    void splitFromReadOnlyFolder()
    {
        REQUIRE_ROOT("a read-only bind mount");
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("data");
        QDir(dir.path()).mkdir("ro");
        QDir(dir.path()).mkdir("out");
        writeRandomFile(dir.filePath("data/disk.img"), 100000);
        const QString ro = dir.filePath("ro");
        QVERIFY(runTool("mount", {"--bind", dir.filePath("data"), ro}));
        QVERIFY(runTool("mount", {"-o", "remount,bind,ro", ro}));
        const RunResult beside = splitInto(ro + "/disk.img", 30000, QString());
        QCOMPARE(beside.outcome, RunResult::Failed); // the source's own folder cannot take parts

        const RunResult run = splitInto(ro + "/disk.img", 30000, dir.filePath("out"));
        unmountTool(ro);
        QCOMPARE(run.outcome, RunResult::Finished);
        QCOMPARE(setNames(dir.filePath("out/disk.img")),
                 (QStringList{"disk.img.dd0001", "disk.img.dd0002", "disk.img.dd0003", "disk.img.dd0004"}));
        QCOMPARE(folderEntries(dir.filePath("data")), QStringList{"disk.img"});

        // And back: parts on read-only media joined into a writable folder.
        QVERIFY(runTool("mount", {"--bind", dir.filePath("out"), ro}));
        QVERIFY(runTool("mount", {"-o", "remount,bind,ro", ro}));
        const RunResult back = joinInto(ro + "/disk.img", dir.path());
        unmountTool(ro);
        QCOMPARE(back.outcome, RunResult::Finished);
        QVERIFY(sameContent(dir.filePath("disk.img"), dir.filePath("data/disk.img")));
    }

    // The old set that goes is the one in the target; the set beside the
    // source is another set and stays whole.
    void oldSetInTargetOnly()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("out");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 2500);
        for (int n = 1; n <= 5; ++n) {
            writeRandomFile(partFileName(source, n), 10, n);
            writeRandomFile(partFileName(dir.filePath("out/a.bin"), n), 10, n);
        }
        QVERIFY(runSplit(source, 1000).outcome == RunResult::Finished); // beside: 3 parts
        const QByteArray besideFirst = readFile(partFileName(source, 1));
        QCOMPARE(splitInto(source, 2000, dir.filePath("out")).outcome, RunResult::Finished);
        QCOMPARE(setNames(dir.filePath("out/a.bin")), (QStringList{"a.bin.dd0001", "a.bin.dd0002"}));
        QCOMPARE(setNames(source), (QStringList{"a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"}));
        QCOMPARE(readFile(partFileName(source, 1)), besideFirst);
    }

    // The lock that counts is the target's: a run on the set in the target
    // refuses, a run on the set beside the source does not.
    void targetLock()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("out");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        {
            HeldSetLock besideSource;
            QCOMPARE(besideSource.acquire(source), SetLock::Status::Acquired);
            QCOMPARE(splitInto(source, 1000, dir.filePath("out")).outcome, RunResult::Finished);
        }
        HeldSetLock inTarget;
        QCOMPARE(inTarget.acquire(dir.filePath("out/a.bin")), SetLock::Status::Acquired);
        QCOMPARE(splitInto(source, 500, dir.filePath("out")).failure, RunResult::InUse);
        QCOMPARE(setNames(dir.filePath("out/a.bin")).size(), 3); // the old set is still whole
        QCOMPARE(joinInto(dir.filePath("out/a.bin"), dir.path()).failure, RunResult::InUse); // the set's lock
        inTarget.release();
        HeldSetLock onResult;
        QCOMPARE(onResult.acquire(dir.filePath("a.bin")), SetLock::Status::Acquired);
        QCOMPARE(joinInto(dir.filePath("out/a.bin"), dir.path()).failure, RunResult::InUse); // the destination's
    }

    // FAT and free space are asked of the target's file system.
    void targetChecks_data()
    {
        QTest::addColumn<bool>("fatTarget");
        QTest::addColumn<int>("expected");
        QTest::newRow("FAT target refuses a 5 GiB part") << true << int(RunResult::FatPartTooLarge);
        QTest::newRow("FAT beside the source does not count") << false << int(RunResult::None);
    }
    void targetChecks()
    {
        QFETCH(bool, fatTarget);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("out");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        const QString fatFolder = fatTarget ? dir.filePath("out") : dir.path();
        const auto volumes = std::make_shared<OneFolderVolumes>(fatFolder, VolumeInfo{VolumeInfo::Kind::Fat, -1, 4096});
        QCOMPARE(int(splitInto(source, qint64(5) << 30, dir.filePath("out"), volumes).failure), expected);

        if (!fatTarget)
            return;
        // A result of more than 4 GiB (sparse parts) cannot go onto a FAT target.
        writeSparseFile(dir.filePath("big.dd0001"), qint64(3) << 30);
        writeSparseFile(dir.filePath("big.dd0002"), qint64(3) << 30);
        const RunResult join = joinInto(dir.filePath("big"), dir.filePath("out"), volumes);
        QCOMPARE(join.failure, RunResult::CreateResult);
        QCOMPARE(join.error, EFBIG);
        QCOMPARE(folderEntries(dir.filePath("out")), QStringList());
    }

    void targetSpace()
    {
        REQUIRE_ROOT("mounting a tmpfs");
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("stick");
        const QString stick = dir.filePath("stick");
        QVERIFY2(mountSmallTmpfs(stick, "2m"), "mount refused a small tmpfs");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3 << 20);
        const RunResult split = splitInto(source, 1 << 20, stick);
        QCOMPARE(split.failure, RunResult::NoSpace);
        QVERIFY(runSplit(source, 1 << 20).outcome == RunResult::Finished);
        const RunResult join = joinInto(source, stick);
        QCOMPARE(join.failure, RunResult::NoSpace);
        QCOMPARE(folderEntries(stick), QStringList());
        unmount(stick);
    }

    // "Finished" means on the disk: an XFS shut down right after a split
    // or a join into it ends, without flushing its log (a stick pulled at
    // the finish notice), holds every part and the result whole once it is
    // mounted again.
    void finishedMeansOnTheDisk_data()
    {
        QTest::addColumn<bool>("join");
        QTest::addColumn<bool>("clones"); // the source on the XFS itself: parts share its blocks
        QTest::addColumn<qint64>("partSize");
        QTest::newRow("split") << false << false << qint64(4 << 20);
        QTest::newRow("join") << true << false << qint64(4 << 20);
        QTest::newRow("split into clones") << false << true << qint64(4 << 20);
        // Many parts, flushed together at the end.
        QTest::newRow("split into 151 parts") << false << false << qint64(300 * 1024 + 1);
    }
    void finishedMeansOnTheDisk()
    {
        QFETCH(bool, join);
        QFETCH(bool, clones);
        QFETCH(qint64, partSize);
        REQUIRE_ROOT("mounting XFS");
        QTemporaryDir dir;
        const QString image = dir.filePath("image");
        const QString mnt = dir.filePath("mnt");
        QVERIFY2(mountXfsImage(image, mnt), "mkfs.xfs (xfsprogs) or the mount of its image failed");
        const QString original = dir.filePath("a.bin");
        writeRandomFile(original, 44 << 20);
        QString source = original;
        if (clones) {
            source = mnt + "/src/a.bin";
            QVERIFY(QDir().mkpath(mnt + "/src") && QFile::copy(original, source));
            QVERIFY(runTool("sync", {}));
        }
        if (join)
            QVERIFY(runSplit(source, partSize).outcome == RunResult::Finished);
        const RunResult run = join ? joinInto(source, mnt) : splitInto(source, partSize, mnt);
        QCOMPARE(run.outcome, RunResult::Finished);
        // No flush of the log: what the run did not put on the disk is lost.
        QVERIFY2(runTool("xfs_io", {"-x", "-c", "shutdown", mnt}), "xfs_io -x -c shutdown failed");
        unmountTool(mnt);
        QVERIFY(runTool("mount", {"-o", "loop", image, mnt}));
        const auto unmountLater = qScopeGuard([&] { unmountTool(mnt); });
        if (join) {
            QVERIFY(sameContent(mnt + "/a.bin", original));
        } else {
            const int parts = int(((44 << 20) + partSize - 1) / partSize);
            QCOMPARE(setNames(mnt + "/a.bin").size(), parts);
            QByteArray joined;
            for (int n = 1; n <= parts; ++n)
                joined += readFile(partFileName(mnt + "/a.bin", n));
            QCOMPARE(joined, readFile(original));
        }
    }

    // A target that fails during the run (here XFS shut down, as a pulled
    // stick) ends it at once with the system's error; the source is as it was.
    void targetFailsMidRun_data()
    {
        QTest::addColumn<bool>("join");
        QTest::newRow("split") << false;
        QTest::newRow("join") << true;
    }
    void targetFailsMidRun()
    {
        QFETCH(bool, join);
        REQUIRE_ROOT("mounting XFS");
        QTemporaryDir dir;
        const QString image = dir.filePath("image");
        const QString mnt = dir.filePath("mnt");
        QVERIFY2(mountXfsImage(image, mnt), "mkfs.xfs (xfsprogs) or the mount of its image failed");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 32 << 20);
        QFile::copy(source, dir.filePath("a.copy"));
        QFile::copy(source, mnt + "/a.bin"); // an old result in the target
        if (join)
            QVERIFY(runSplit(source, 4 << 20).outcome == RunResult::Finished);
        ::sync(); // the old result is on the disk before the file system goes

        RunControl control;
        bool shutDown = false;
        control.percentChanged = [&](int percent) {
            if (percent >= 10 && !shutDown)
                shutDown = runTool("xfs_io", {"-x", "-c", "shutdown", mnt});
        };
        RunResult run;
        if (join) {
            JoinRequest request = joinRequestFor(source, surveySet(source));
            request.targetFolder = mnt;
            run = joinParts(request, control);
        } else {
            run = splitInto(source, 4 << 20, mnt, nullptr, &control);
        }
        QVERIFY2(shutDown, "xfs_io -x -c shutdown failed");
        QCOMPARE(run.outcome, RunResult::Failed);
        QCOMPARE(run.error, EIO);
        QVERIFY(run.failure == RunResult::WriteFile || run.failure == RunResult::CreatePart
                || run.failure == RunResult::CreateResult);
        QVERIFY(sameContent(source, dir.filePath("a.copy")));
        if (join)
            QCOMPARE(setNames(source).size(), 8);
        unmountTool(mnt);
        QVERIFY(runTool("mount", {"-o", "loop", image, mnt})); // the log replays: what was there before
        QVERIFY(sameContent(mnt + "/a.bin", dir.filePath("a.copy")));
        unmountTool(mnt);
    }

    // A device that fails only when the parts are written out at the end
    // (an ext4 image whose backing file has run out of room: every write
    // into it was taken, the writeback fails) fails the split with the
    // system's error, and no part is named.
    void writebackFailureFailsTheSplit()
    {
        REQUIRE_ROOT("mounting a tmpfs and an ext4 image");
        QTemporaryDir dir;
        const QString backing = dir.filePath("backing");
        const QString mnt = dir.filePath("mnt");
        QVERIFY(QDir().mkpath(backing) && QDir().mkpath(mnt));
        QVERIFY(runTool("mount", {"-t", "tmpfs", "-o", "size=8m", "tmpfs", backing}));
        const auto unmountBacking = qScopeGuard([&] { unmountTool(backing); });
        const QString image = backing + "/image";
        QVERIFY(QFile(image).open(QIODevice::WriteOnly) && QFile::resize(image, 256 << 20)); // sparse
        QVERIFY2(runTool("mkfs.ext4", {"-q", "-F", "-O", "^has_journal", "-E", "nodiscard,lazy_itable_init=1", image}),
                 "mkfs.ext4 (e2fsprogs) failed");
        QVERIFY(runTool("mount", {"-o", "loop", image, mnt}));
        const auto unmountImage = qScopeGuard([&] { unmountTool(mnt); });
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 24 << 20);
        const RunResult run = splitInto(source, 4 << 20, mnt);
        QCOMPARE(run.outcome, RunResult::Failed);
        QCOMPARE(run.failure, RunResult::WriteFile);
        QVERIFY2(run.error == EIO || run.error == ENOSPC, qPrintable(QString::number(run.error)));
        QVERIFY(setNames(mnt + "/a.bin").isEmpty());
    }

    // Parts carried in one folder are joined into another: the parts and
    // their folder stay as they were, the result is exact.
    void joinOffTarget()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("stick");
        QDir(dir.path()).mkdir("home");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 123457);
        QCOMPARE(splitInto(source, 10000, dir.filePath("stick")).outcome, RunResult::Finished);
        const QStringList onStick = folderEntries(dir.filePath("stick"));
        const RunResult run = joinInto(dir.filePath("stick/a.bin"), dir.filePath("home"));
        QCOMPARE(run.outcome, RunResult::Finished);
        QVERIFY(sameContent(dir.filePath("home/a.bin"), source));
        QCOMPARE(folderEntries(dir.filePath("stick")), onStick);
        QCOMPARE(folderEntries(dir.filePath("home")), QStringList{"a.bin"});
        // The window's own rule against writing over a part holds for the destination.
        Folder stick;
        QVERIFY(stick.open(dir.filePath("stick")));
        QCOMPARE(joinDestinationRefusal(stick, "a.bin", 13, stick, "a.bin.dd0002").outcome, RunResult::Failed);
    }
    // Deleting the parts after a good join: exactly the files that were
    // joined, a link as a link, a part replaced meanwhile left, nothing after
    // a failure.
    void deletePartsAfterJoin_data()
    {
        QTest::addColumn<QString>("twist");
        QTest::newRow("plain") << "";
        QTest::newRow("part 2 is a link") << "link";
        QTest::newRow("part 1 replaced during the join") << "replaced";
        QTest::newRow("part 3 grew: join fails") << "fails";
    }
    void deletePartsAfterJoin()
    {
        QFETCH(QString, twist);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("stick");
        QDir(dir.path()).mkdir("elsewhere");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 40000);
        QCOMPARE(splitInto(source, 10000, dir.filePath("stick")).outcome, RunResult::Finished);
        const QString base = dir.filePath("stick/a.bin");
        writeRandomFile(base + ".dd.log", 10); // not a part
        const QString linked = dir.filePath("elsewhere/second");
        if (twist == "link") {
            QVERIFY(QFile::rename(partFileName(base, 2), linked));
            QVERIFY(QFile::link(linked, partFileName(base, 2)));
        }
        JoinRequest request = joinRequestFor(base, surveySet(base), slowCopy(997));
        request.targetFolder = dir.filePath("elsewhere");
        request.deleteParts = true;
        if (twist == "fails")
            writeRandomFile(partFileName(base, 3), 10001);
        RunControl control;
        control.percentChanged = [&](int percent) {
            if (twist == "replaced" && percent == 50) {
                writeRandomFile(base + ".new", 10000);
                QFile::remove(partFileName(base, 1));
                QFile::rename(base + ".new", partFileName(base, 1));
            }
        };
        const RunResult run = joinParts(request, control);
        if (twist == "fails") {
            QCOMPARE(run.failure, RunResult::Changed);
            QCOMPARE(setNames(base).size(), 4);
            QVERIFY(!QFile::exists(dir.filePath("elsewhere/a.bin")));
            return;
        }
        QCOMPARE(run.outcome, RunResult::Finished);
        QVERIFY(sameContent(dir.filePath("elsewhere/a.bin"), source));
        const QStringList left = folderEntries(dir.filePath("stick"));
        if (twist == "replaced")
            QCOMPARE(left, (QStringList{"a.bin.dd.log", "a.bin.dd0001"}));
        else
            QCOMPARE(left, QStringList{"a.bin.dd.log"});
        if (twist == "link")
            QCOMPARE(readFile(linked).size(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestTargets)
#include "tst_targets.moc"
