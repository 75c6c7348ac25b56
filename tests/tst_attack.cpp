// Faults found by using the engines the way a hostile or unlucky user would,
// each kept here as the case that showed it.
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

#include <unistd.h>

namespace {
constexpr qint64 Block = 4096; // the block size FakeVolumes reports
}

class TestAttack : public QObject {
    Q_OBJECT
private slots:
    // Where files can share blocks, only a range of whole blocks (or one
    // that ends where its input ends) is cloned; parts of 1001 kB are
    // copied byte for byte. A split that must copy
    // more than the folder holds is refused before the old set is deleted,
    // as on any other file system, and a join before it writes.
    void sharedBlocksCountOnlyWhatIsCloned_data()
    {
        QTest::addColumn<qint64>("partSize");
        QTest::addColumn<bool>("refused");
        QTest::newRow("whole blocks: cloned") << 8 * Block << false;
        QTest::newRow("not whole blocks: copied") << 8 * Block + 1 << true;
    }
    void sharedBlocksCountOnlyWhatIsCloned()
    {
        QFETCH(qint64, partSize);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3 * partSize + 10, 3);
        QVERIFY(runSplit(source, 3 * partSize).outcome == RunResult::Finished);
        const QStringList oldSet = setNames(source);

        const auto tight = fakeVolumes(VolumeInfo::Kind::SharesExtents, 2 * Block);
        RunControl control;
        const RunResult split = splitFile({source, partSize, {}, tight}, control);
        if (refused) {
            QCOMPARE(split.failure, RunResult::NoSpace);
            QVERIFY(split.needed > split.available);
            QCOMPARE(setNames(source), oldSet);
        } else {
            QCOMPARE(split.outcome, RunResult::Finished);
            QCOMPARE(split.parts, 4);
        }

        // Joining the same set: its parts start at whole blocks or not.
        QVERIFY(runSplit(source, partSize).outcome == RunResult::Finished);
        const QString result = dir.filePath("a.bin.joined");
        for (int n = 1; n <= 4; ++n)
            QVERIFY(QFile::copy(partFileName(source, n), partFileName(result, n)));
        JoinRequest join = joinRequestFor(result, surveySet(result));
        join.volumes = tight;
        const RunResult joined = joinParts(join, control);
        if (refused) {
            QCOMPARE(joined.failure, RunResult::NoSpace);
            QVERIFY(!QFile::exists(result));
        } else {
            QCOMPARE(joined.outcome, RunResult::Finished);
            QVERIFY(sameContent(result, source));
        }
    }

    // A part written to while it is being joined, its size unchanged (a
    // download client that fills a file it made at full size), would give
    // a result that is neither version: the run fails instead, as a split
    // does when its source is rewritten.
    void partRewrittenDuringJoin()
    {
        QTemporaryDir dir;
        const QString result = dir.filePath("a.bin");
        writeRandomFile(result, 3 << 20, 4);
        QVERIFY(runSplit(result, 1 << 20).outcome == RunResult::Finished);
        QVERIFY(QFile::remove(result));
        // Written long ago, so a write now surely gives it another time.
        const QString second = partFileName(result, 2);
        QVERIFY(runTool("touch", {"-d", "2001-01-01", second}));
        const CopyOptions copy = slowCopy(64 * 1024);
        RunControl control;
        bool rewritten = false;
        control.percentChanged = [&](int percent) {
            // Inside part 2, before its end is read.
            if (percent >= 40 && !std::exchange(rewritten, true)) {
                QFile part(second);
                if (part.open(QIODevice::ReadWrite) && part.seek((1 << 20) - 10))
                    part.write("rewritten!");
            }
        };
        const RunResult joined = joinParts(joinRequestFor(result, surveySet(result), copy), control);
        QVERIFY(rewritten);
        QCOMPARE(joined.failure, RunResult::Changed);
        QCOMPARE(joined.fileName, second);
        QVERIFY(!QFile::exists(result));
    }

    // The same on a real XFS with reflink: a split into parts that are not
    // whole blocks, in a folder with room for only some of them, keeps the
    // whole old set instead of deleting it and running out of space.
    void reflinkXfsKeepsOldSetWhenPartsAreCopied()
    {
        if (::geteuid() != 0)
            QSKIP("mounting xfs needs root");
        QTemporaryDir dir;
        const QString image = dir.filePath("image");
        const QString mnt = dir.filePath("mnt");
        QVERIFY(QDir(dir.path()).mkdir("mnt"));
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(300 << 20));
        }
        QVERIFY2(runTool("mkfs.xfs", {"-q", "-m", "reflink=1", image}), "mkfs.xfs (xfsprogs) failed");
        QVERIFY2(runTool("mount", {"-o", "loop", image, mnt}), "the mount of an XFS image failed");
        const QString source = mnt + "/a.bin";
        writeRandomFile(source, 24 << 20, 5);
        RunControl control;
        const RunResult first = splitFile({source, 4 << 20, {}}, control); // whole blocks: clones
        // Leave about 10 MiB: room for the clones, not for 18 MiB of copies.
        const qint64 freeBytes = systemVolumes()->volumeOf(mnt).freeBytes;
        const bool filled = runTool("fallocate", {"-l", QString::number(freeBytes - (10 << 20)), mnt + "/filler"});
        const QStringList oldSet = setNames(source);
        const RunResult second = splitFile({source, 6000000, {}}, control);
        const QStringList after = setNames(source);
        unmountTool(mnt);

        QCOMPARE(first.outcome, RunResult::Finished);
        QVERIFY(filled);
        QCOMPARE(oldSet.size(), 6);
        QCOMPARE(second.failure, RunResult::NoSpace);
        QCOMPARE(after, oldSet);
    }
};

QTEST_GUILESS_MAIN(TestAttack)
#include "tst_attack.moc"
