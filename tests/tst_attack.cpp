// Faults found by using the engines the way a hostile or unlucky user would,
// each kept here as the case that showed it.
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

#include <unistd.h>

namespace {
constexpr qint64 Block = 4096; // the block size FakeVolumes reports

bool runTool(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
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
        runTool("umount", {mnt});

        QCOMPARE(first.outcome, RunResult::Finished);
        QVERIFY(filled);
        QCOMPARE(oldSet.size(), 6);
        QCOMPARE(second.failure, RunResult::NoSpace);
        QCOMPARE(after, oldSet);
    }
};

QTEST_GUILESS_MAIN(TestAttack)
#include "tst_attack.moc"
