/*
 * Runs real splits in temporary folders and checks what stays on the disk afterwards: the parts,
 * the old set, the source and the failure that was reported. Data slots supply rows, and the slot
 * of the same name runs once per row, building its own folder, source and old set before it calls
 * runSplit, or splitFile where it needs its own volumes, progress callback or stop flag. Output is
 * compared with GNU split or with the source itself, and a refusal is checked by the old set still
 * being there. Tests share no state, so they can run alone or in any order.
 */
#include "PartSet.h"
#include "PartSizing.h"
#include "SplitJob.h"
#include "SplitStart.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// Any string but these two gives default options, and "kernel copy" relies on that. A new mode
// needs its own branch here, or its rows would repeat the default path.
CopyOptions copyMode(const QString& mode)
{
    if (mode == "fallback")
        return readWriteCopy();
    if (mode == "tiny buffer")
        return slowCopy();
    return {};
}
}

// A failing QCOMPARE or QVERIFY returns from the slot at once. Clean-up that must happen, such as
// an unmount, therefore has to come before the checks.
class TestSplit : public QObject {
    Q_OBJECT
private slots:
    // Parts are byte for byte what GNU split writes, on every copy path.
    void matchesGnuSplit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("partSize");
        QTest::addColumn<QString>("mode");
        const qint64 p = 100003;
        for (const char* mode : {"kernel copy", "fallback", "tiny buffer"}) {
            // Sizes on both sides of a part boundary: 0 bytes give no part at all, p gives one, p
            // + 1 gives two with a last part of one byte, and 3 * p must not give an empty fourth.
            for (const qint64 size : {qint64(0), qint64(1), p - 1, p, p + 1, 3 * p, 3 * p + 1})
                QTest::addRow("%s %lld", mode, size) << size << p << QString(mode);
        }
        // 2500000 = 2 * 1048576 + 402848, so the third part is a short one.
        QTest::newRow("three parts of 1 MB") << qint64(2500000) << qint64(1048576) << "kernel copy";
        QTest::newRow("parts larger than a kernel chunk") << qint64(20000000) << qint64(9000000) << "kernel copy";
    }
    void matchesGnuSplit()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, partSize);
        QFETCH(QString, mode);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, size, quint32(size));
        const RunResult result = runSplit(source, partSize, copyMode(mode));
        QCOMPARE(result.outcome, RunResult::Finished);

        // The prefix ends in ".dd" so that split's files are named like a set with the base "gnu",
        // and setNames and partFileName work on both sides.
        QVERIFY(gnuSplit(source, partSize, dir.filePath("gnu.dd")));
        // Division rounded up: for p + 1 bytes (100004 + 100002) / 100003 = 2, and for an empty
        // source 100002 / 100003 = 0.
        const qint64 expectedParts = (size + partSize - 1) / partSize;
        QCOMPARE(result.parts, expectedParts);
        QCOMPARE(setNames(source).size(), expectedParts);
        QCOMPARE(setNames(dir.filePath("gnu")).size(), expectedParts);
        for (qint64 n = 1; n <= expectedParts; ++n) {
            const QString part = partFileName(source, n);
            // Parts are full except the last, which takes the rest: with 300010 bytes, part 4 has
            // 300010 - 3 * 100003 = 1 byte.
            QCOMPARE(QFileInfo(part).size(), qMin(partSize, size - (n - 1) * partSize));
            QVERIFY2(sameContent(part, partFileName(dir.filePath("gnu"), n)), qPrintable(part));
        }
        QCOMPARE(QFileInfo(source).size(), size);
    }

    // Holes of a sparse source stay holes on every copy path; the parts
    // read the same as GNU's, and take about the data's blocks, not more.
    void holesAcrossPartBoundaries_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("kernel copy") << "kernel copy";
        QTest::newRow("fallback") << "fallback";
        QTest::newRow("tiny buffer") << "tiny buffer";
    }
    void holesAcrossPartBoundaries()
    {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        const QString source = dir.filePath("holes.img");
        // Data at the start, across a part boundary and just before the end,
        // which is a hole.
        writeHoledFile(source, 3 * 1048576 + 5,
                       {{0, 100000}, {1572864, 100000}, {3 * 1048576 - 100000, 100000 - 7}});
        // Three bytes under 1 MiB puts the cuts off block boundaries. Three parts end at 3145719
        // of 3145733 bytes, so the fourth has 14: the last data run ends at 3145721, which leaves
        // it 2 bytes of data and a hole of 12.
        const qint64 partSize = 1048576 - 3;
        QCOMPARE(runSplit(source, partSize, copyMode(mode)).outcome, RunResult::Finished);
        QVERIFY(gnuSplit(source, partSize, dir.filePath("gnu.dd")));
        QCOMPARE(setNames(source).size(), 4);
        qint64 allocated = 0;
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(sameContent(partFileName(source, n), partFileName(dir.filePath("gnu"), n)));
            allocated += allocatedBytes(partFileName(source, n));
        }
        // The data is just under 300000 bytes; the rest is slack for blocks that are only partly
        // data. A copy that filled the holes would take over 3 MB and exceed the limit of 824288.
        QVERIFY2(allocated <= 300000 + 8 * 65536, qPrintable(QString::number(allocated)));
    }

    // Sizes and offsets past 4 GiB, and a part size over 2 GiB.
    void sparseSourceOverFourGiB()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("big.img");
        const qint64 size = 4LL * 1024 * 1024 * 1024 + 4097;
        writeSparseFile(source, size);
        QFile marks(source);
        QVERIFY(marks.open(QIODevice::ReadWrite));
        // 2147483649 bytes, one more than 2 GiB. Two such parts end at 4294967298, past 4 GiB, and
        // leave 4095 bytes for the third.
        const qint64 partSize = 2LL * 1024 * 1024 * 1024 + 1;
        // The last byte of part 1, the first of parts 2 and 3, and the last byte of the source: a
        // cut that is off by one moves a mark out of its place.
        for (const qint64 at : {partSize - 1, partSize, 2 * partSize, size - 1}) {
            QVERIFY(marks.seek(at));
            // Writes a single digit, which differs from the zeros a hole reads as. The four
            // offsets give 8, 9, 6 and 4, so marks cannot be mistaken for one another either.
            marks.write(QByteArray::number(at % 251 + 1).right(1));
        }
        // QFile buffers its writes. Closing puts the marks into the file before the split reads
        // it.
        marks.close();

        QCOMPARE(runSplit(source, partSize).outcome, RunResult::Finished);
        QCOMPARE(QFileInfo(partFileName(source, 1)).size(), partSize);
        QCOMPARE(QFileInfo(partFileName(source, 2)).size(), partSize);
        QCOMPARE(QFileInfo(partFileName(source, 3)).size(), size - 2 * partSize);
        QVERIFY(!QFileInfo::exists(partFileName(source, 4)));
        // Reads one byte at an offset, so that parts of over 2 GiB need not be loaded to be
        // compared.
        const auto byteAt = [](const QString& path, qint64 at) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            f.seek(at);
            return f.read(1);
        };
        QCOMPARE(byteAt(partFileName(source, 1), partSize - 1), byteAt(source, partSize - 1));
        QCOMPARE(byteAt(partFileName(source, 2), 0), byteAt(source, partSize));
        QCOMPARE(byteAt(partFileName(source, 3), 0), byteAt(source, 2 * partSize));
        QCOMPARE(byteAt(partFileName(source, 3), size - 2 * partSize - 1), byteAt(source, size - 1));
    }

    void secondSplitRemovesWholeOldSet()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 10000);
        QCOMPARE(runSplit(source, 1000).parts, 10);
        writeRandomFile(source + ".ddtemp", 5);
        // The new set has 3 parts where the old one had 10. Parts 4 to 10 are not overwritten by
        // the new ones, so they are gone only if the old set was deleted as a whole.
        QCOMPARE(runSplit(source, 4000).parts, 3);
        QCOMPARE(setNames(source), QStringList({"a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"}));
        // Part 3 starts at 2 * 4000 and holds the remaining 2000 bytes.
        QCOMPARE(readFile(partFileName(source, 3)), readFile(source).mid(8000));
    }

    // Each base, read as a wildcard pattern, matches the other name: "a*" matches "ab", "x?"
    // matches "xy" and "[ab]" matches "a". Base names have to be compared literally.
    void wildcardBaseLeavesOtherSetsAlone_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("other");
        QTest::newRow("star") << "a*" << "ab";
        QTest::newRow("question mark") << "x?" << "xy";
        QTest::newRow("brackets") << "[ab]" << "a";
    }
    void wildcardBaseLeavesOtherSetsAlone()
    {
        QFETCH(QString, base);
        QFETCH(QString, other);
        QTemporaryDir dir;
        writeRandomFile(dir.filePath(other), 3000, 7);
        // The other set must exist before the base is split; otherwise there would be nothing for
        // a too wide match to delete.
        QCOMPARE(runSplit(dir.filePath(other), 1000).parts, 3);
        writeRandomFile(dir.filePath(base), 2000, 8);
        QCOMPARE(runSplit(dir.filePath(base), 1000).parts, 2);
        QCOMPARE(setNames(dir.filePath(other)).size(), 3);
        QCOMPARE(setNames(dir.filePath(base)).size(), 2);
        QCOMPARE(readFile(partFileName(dir.filePath(other), 1)), readFile(dir.filePath(other)).left(1000));
    }

    // An old entry that cannot be removed stops the run before anything is written.
    void undeletableOldEntry()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        // A folder that is not empty cannot be removed even by root, whereas permission bits would
        // not stop root. This makes the failure the same for whoever runs the test.
        QVERIFY(QDir(dir.path()).mkpath("a.bin.dd0002/inside"));
        const RunResult result = runSplit(source, 1000);
        QCOMPARE(result.outcome, RunResult::Failed);
        QCOMPARE(result.failure, RunResult::InTheWay);
        QCOMPARE(result.error, ENOTEMPTY);
        QCOMPARE(result.fileName, dir.filePath("a.bin.dd0002"));
        // No "a.bin.dd0001" in the list: the run ended before it put any part in place.
        QCOMPARE(setNames(source), QStringList({"a.bin.dd0002"}));
        QCOMPARE(QFileInfo(source).size(), 3000);
        QVERIFY(QFileInfo::exists(dir.filePath("a.bin.dd0002/inside")));
    }

    // The source is the data of an entry of its own old set (a link to it, or
    // another name for it): the run refuses before deleting anything and
    // names that entry.
    void sourceLinkedIntoItsSet_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("hard link") << false;
    }
    void sourceLinkedIntoItsSet()
    {
        QFETCH(bool, symbolic);
        QTemporaryDir dir;
        // The real file bears the name of part 2 and the source is a link to it. With the symbolic
        // link, deleting the old set would delete the only copy of the data.
        const QString data = dir.filePath("a.bin.dd0002");
        const QString source = dir.filePath("a.bin");
        writeRandomFile(data, 3000);
        // An ordinary old part with a lower number than the linked one. It is still there at the
        // end only if the whole set was checked before the first deletion.
        writeRandomFile(partFileName(source, 1), 10);
        if (symbolic)
            QVERIFY(QFile::link(data, source));
        else
            QCOMPARE(::link(QFile::encodeName(data).constData(), QFile::encodeName(source).constData()), 0);
        const RunResult result = runSplit(source, 1000);
        QCOMPARE(result.failure, RunResult::OwnPart);
        QCOMPARE(result.fileName, data);
        QCOMPARE(QFileInfo(data).size(), 3000);
        QCOMPARE(setNames(source), QStringList({"a.bin.dd0001", "a.bin.dd0002"}));
    }

    // Only a regular file is read: a pipe would wait for a writer, a device
    // would never end. Each is refused at once, before the old set is touched.
    void nonRegularSourceRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("link to a named pipe") << "link to fifo";
        QTest::newRow("link to /dev/zero") << "link to zero";
    }
    void nonRegularSourceRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        QVERIFY(makeFifo(dir.filePath("fifo")));
        // The first row makes the source itself a pipe; the others reach a pipe or a device
        // through a link, so the check has to look at what the link leads to.
        if (kind == "fifo")
            QVERIFY(makeFifo(source));
        else
            QVERIFY(QFile::link(kind == "link to fifo" ? dir.filePath("fifo") : "/dev/zero", source));
        writeRandomFile(partFileName(source, 1), 10);
        QElapsedTimer clock;
        clock.start();
        const RunResult result = runInChild([&] { return runSplit(source, 1000); }, 10000, 1 << 20);
        // Checked before the failure itself, so that a run that waited on the pipe or kept reading
        // the device is reported as slow.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(result.fileName));
        QCOMPARE(result.failure, RunResult::NotRegular);
        QCOMPARE(result.fileName, source);
        QCOMPARE(setNames(source), QStringList({"a.bin.dd0001"}));
    }

    void fileSizeLimitFailsTheWrite_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("kernel copy") << "kernel copy";
        QTest::newRow("fallback") << "fallback";
    }
    void fileSizeLimitFailsTheWrite()
    {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 300000);
        const CopyOptions copy = copyMode(mode);
        // The limit is half a part, so the write fails inside part 1 and part 2 must never appear.
        const RunResult result = runWithFileSizeLimit(50000, [&] { return runSplit(source, 100000, copy); });
        QCOMPARE(result.outcome, RunResult::Failed);
        QCOMPARE(result.failure, RunResult::WriteFile);
        QCOMPARE(result.fileName, partFileName(source, 1));
        QCOMPARE(result.error, EFBIG);
        QVERIFY(!QFileInfo::exists(partFileName(source, 2)));
    }

    // A full disk during the copy, found by the copy itself: the run removes
    // what it wrote. The check before the run is left out here. On one file
    // system the kernel copies; onto another, sendfile or read/write.
    void fullDiskDuringCopy_data()
    {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<bool>("allowKernelCopy");
        QTest::newRow("same file system") << false << true;
        QTest::newRow("onto another, sendfile") << true << true;
        QTest::newRow("onto another, read/write") << true << false;
    }
    void fullDiskDuringCopy()
    {
        QFETCH(bool, otherFileSystem);
        QFETCH(bool, allowKernelCopy);
        QTemporaryDir sourceDir;
        QTemporaryDir dir;
        // Mounting needs privileges that a plain user may lack; the test is then skipped, not
        // failed.
        if (!mountSmallTmpfs(dir.path()))
            QSKIP("cannot mount a small tmpfs here");
        const QString source = (otherFileSystem ? sourceDir : dir).filePath("a.bin");
        // On the same file system the source already takes 1200 KiB of the 2 MiB. About 848 KiB
        // are left: room for one part of 512 KiB but not for two.
        writeRandomFile(source, otherFileSystem ? 2400 * 1024 : 1200 * 1024); // more than the 2 MiB free
        RunControl control;
        CopyOptions copy;
        copy.allowKernelCopy = allowKernelCopy;
        // The fake volume of unknown kind takes the place of the real probe, so that the run gets
        // as far as copying.
        SplitRequest request{source, 512 * 1024, copy, fakeVolumes(VolumeInfo::Kind::Unknown)};
        request.targetFolder = dir.path();
        const RunResult result = splitFile(request, control);
        // Listed while the tmpfs is still mounted, as its files vanish with it. Hidden entries are
        // included so that a leftover temporary file shows up too.
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        unmount(dir.path());
        QCOMPARE(result.failure, RunResult::WriteFile);
        QCOMPARE(result.error, ENOSPC);
        // One part fits in either case, so the disk must run full on a later one.
        QVERIFY(result.fileName != partFileName(dir.filePath("a.bin"), 1));
        QCOMPARE(left, otherFileSystem ? QStringList() : QStringList({"a.bin"}));
    }

    // The free space is checked before the old set is deleted: what the
    // parts take, less what deleting the old set gives back; a sparse
    // source's parts keep its holes and take almost nothing.
    void freeSpaceBeforeDeleting_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sparse");
        QTest::addColumn<qint64>("oldSet");
        QTest::addColumn<bool>("refused");
        QTest::newRow("too big") << qint64(1200 * 1024) << false << qint64(0) << true;
        QTest::newRow("too big, small old set") << qint64(1200 * 1024) << false << qint64(100 * 1024) << true;
        // The source and the old set take 1600 of 2048 KiB. The free 448 alone are too few, but
        // with the 800 given back there are about 1248 for 800 KiB of parts. In the row before,
        // 748 + 100 stay short of 1200.
        QTest::newRow("fits once the old set is gone") << qint64(800 * 1024) << false << qint64(800 * 1024) << false;
        QTest::newRow("sparse, far larger than the disk") << qint64(100 << 20) << true << qint64(0) << false;
    }
    void freeSpaceBeforeDeleting()
    {
        QFETCH(qint64, size);
        QFETCH(bool, sparse);
        QFETCH(qint64, oldSet);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        if (!mountSmallTmpfs(dir.path()))
            QSKIP("cannot mount a small tmpfs here");
        const QString source = dir.filePath("a.bin");
        if (sparse)
            writeSparseFile(source, size);
        else
            writeRandomFile(source, size);
        if (oldSet > 0) {
            // Halves the old set over two files; the subtraction in the second keeps the sum exact
            // for odd sizes too.
            writeRandomFile(partFileName(source, 1), oldSet / 2, 7);
            writeRandomFile(partFileName(source, 2), oldSet - oldSet / 2, 8);
        }
        const QStringList before = setNames(source);
        const RunResult result = runSplit(source, 256 * 1024);
        const QStringList after = setNames(source);
        // Unmounted before any check, since a failing one would return and leave the mount behind.
        unmount(dir.path());
        if (refused) {
            QCOMPARE(result.failure, RunResult::NoSpace);
            QCOMPARE(result.fileName, partFileName(source, 1)); // the parts do not fit in their folder
            QVERIFY(result.refused); // nothing was touched
            QVERIFY(result.needed > result.available);
            // Less than the size of the tmpfs, which shows that the space was asked of that file
            // system and not of another.
            QVERIFY(result.available > 0 && result.available < 2 << 20);
            QCOMPARE(after, before);
        } else {
            QCOMPARE(result.outcome, RunResult::Finished);
            QCOMPARE(result.parts, partCountFor(size, 256 * 1024));
            // 800 KiB in parts of 256 KiB make 4, and the sparse 100 MiB make 400. Equal counts
            // also mean that no old part is left over.
            QCOMPARE(after.size(), result.parts);
        }
    }

    // FAT holds no file of 4 GiB; the check comes before anything is deleted.
    void partsTooLargeForFat_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("partSize");
        QTest::addColumn<bool>("refused");
        const qint64 fourGiB = 4LL << 30;
        QTest::newRow("4 GiB parts") << fourGiB + 10 << fourGiB << true;
        // One byte less is the largest file FAT can hold: the parts are 4294967295 and 11 bytes.
        QTest::newRow("4 GiB - 1 byte parts") << fourGiB + 10 << fourGiB - 1 << false;
        // Refused although the only part would have 5000 bytes: the part size asked for decides,
        // not the size the parts would get.
        QTest::newRow("4 GiB parts, small file") << qint64(5000) << fourGiB << true;
    }
    void partsTooLargeForFat()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, partSize);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeSparseFile(source, size);
        // No row needs more than two parts, so part 3 can only be an old one. It stays after a
        // refusal and must be gone after a run.
        writeRandomFile(partFileName(source, 3), 10);
        RunControl control;
        const RunResult result =
            splitFile({source, partSize, {}, fakeVolumes(VolumeInfo::Kind::Fat, 1LL << 50)}, control);
        if (refused) {
            QCOMPARE(result.failure, RunResult::FatPartTooLarge);
            QCOMPARE(setNames(source), QStringList({"a.bin.dd0003"}));
        } else {
            QCOMPARE(result.outcome, RunResult::Finished);
            QVERIFY(!setNames(source).contains("a.bin.dd0003"));
        }
    }

    void unreadableSource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "missing.bin" << ENOENT;
        // Linux lets a folder be opened for reading and fails only at the read, yet the run has to
        // report it as a source that cannot be opened.
        QTest::newRow("a directory") << "folder" << EISDIR;
    }
    void unreadableSource()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder");
        const RunResult result = runSplit(dir.filePath(name), 10);
        QCOMPARE(result.failure, RunResult::OpenSource);
        QCOMPARE(result.error, error);
    }

    // A source that changes while it is cut fails the run; none of its parts stay.
    void sourceChangesDuringRun_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("grows") << "grows";
        QTest::newRow("shrinks") << "shrinks";
        QTest::newRow("rewritten in place") << "rewritten";
        // Saved by an editor or a download: a new file renamed over the name.
        // The parts hold the old one, which the name no longer leads to.
        QTest::newRow("replaced under its name") << "replaced";
    }
    void sourceChangesDuringRun()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 2000000);
        RunControl control;
        bool done = false;
        // Called from within the run, so the source changes while the split is under way.
        // std::exchange returns the old value of done: false on the first call, true on later
        // ones, which makes the change happen once.
        control.percentChanged = [&](int) {
            if (std::exchange(done, true))
                return;
            // Closed and flushed when the callback returns, so the change is in the file before
            // the run goes on.
            QFile file(source);
            if (change == "grows") {
                file.open(QIODevice::Append);
                file.write(QByteArray(500000, 'x'));
            } else if (change == "shrinks") {
                file.resize(1000);
            } else if (change == "replaced") {
                // The same size as the original, so comparing sizes does not reveal the
                // replacement.
                writeRandomFile(source + ".new", 2000000, 5);
                QVERIFY(::rename(QFile::encodeName(source + ".new"), QFile::encodeName(source)) == 0);
            } else {
                QThread::msleep(20); // a later modification time on coarse clocks
                file.open(QIODevice::ReadWrite);
                file.write("new");
            }
        };
        const RunResult result = splitFile({source, 100000, copyMode("fallback")}, control);
        QCOMPARE(result.outcome, RunResult::Failed);
        QCOMPARE(result.failure, RunResult::Changed);
        QCOMPARE(result.fileName, source);
        QCOMPARE(result.parts, 0);
        // Of the 20 planned parts none may stay, nor any temporary file, hidden or not.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"a.bin"}));
    }

    void stopMidRun()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000000);
        RunControl control;
        control.percentChanged = [&](int percent) {
            // The run only sees the flag and has to act on it itself. At 30 percent about 900000
            // bytes, or nine of the 30 parts, have been copied, so there is something to remove.
            if (percent >= 30)
                control.stopRequested = true;
        };
        const RunResult result = splitFile({source, 100000, copyMode("fallback")}, control);
        QCOMPARE(result.outcome, RunResult::Stopped);
        QCOMPARE(result.oldSet, RunResult::Untouched);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"a.bin"}));
    }

    // A stop that comes before any part is written keeps the old set whole.
    void stopBeforeFirstPartKeepsOldSet()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 300000);
        writeRandomFile(source + ".dd0001", 5, 2);
        writeRandomFile(source + ".dd0002", 5, 3);
        RunControl control;
        // Set before the run starts, so no progress report is needed to trigger the stop.
        control.stopRequested = true;
        const RunResult result = splitFile({source, 100000, copyMode("fallback")}, control);
        QCOMPARE(result.outcome, RunResult::Stopped);
        QCOMPARE(result.parts, 0);
        QCOMPARE(setNames(source), QStringList({"a.bin.dd0001", "a.bin.dd0002"}));
        // New parts would have the same names, so the names alone prove little. The size does: 5
        // bytes, where a new first part would have 100000.
        QCOMPARE(QFileInfo(source + ".dd0001").size(), 5);
        QCOMPARE(QFileInfo(source + ".dd0002").size(), 5);
    }

    void moreThan9999PartsRefused()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 10000);
        writeRandomFile(source + ".dd0001", 5);
        const RunResult result = runSplit(source, 1);
        QCOMPARE(result.failure, RunResult::TooManyParts);
        // On this refusal, parts holds the number that would have been needed, not a number
        // written.
        QCOMPARE(result.parts, 10000);
        QCOMPARE(setNames(source), QStringList({"a.bin.dd0001"}));
        QCOMPARE(QFileInfo(source + ".dd0001").size(), 5);
        // 9999 parts are allowed: asked of the plan, as writing them would
        // time the disk, not the rule.
        Folder folder;
        QVERIFY(folder.open(dir.path()));
        FileStatus justUnder = statusOf(source, true);
        // The file still has 10000 bytes; only the status given to the plan says 9999, and the
        // plan has to count from that.
        justUnder.size = 9999;
        const SplitFolderPlan plan =
            planSplitFolder(folder, "a.bin", source, justUnder, 1, CopyOptions{}, *systemVolumes(), false);
        // In a plan, a refusal whose outcome is Finished means that nothing was refused.
        QCOMPARE(plan.refusal.outcome, RunResult::Finished);
        QCOMPARE(plan.oldSet.size(), 1);
    }

    // A source whose name leaves no room for ".dd0001" (250 bytes) is refused
    // before anything is copied, not after the whole copy when the parts
    // get their names.
    void partNameTooLongRefusedFirst()
    {
        QTemporaryDir dir;
        // 250 bytes are a valid name, but with the 7 of ".dd0001" it comes to 257, over the usual
        // limit of 255.
        const QString source = dir.filePath(QString(250, u'n'));
        writeRandomFile(source, 3000);
        const RunResult result = runSplit(source, 1000);
        QCOMPARE(result.failure, RunResult::CreatePart);
        QCOMPARE(result.error, ENAMETOOLONG);
        QCOMPARE(result.fileName, partFileName(source, 1));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({QString(250, u'n')}));
    }

    void progressRisesInWholePercents()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 5000000);
        RunControl control;
        QList<int> seen;
        control.percentChanged = [&](int percent) { seen << percent; };
        // One percent is 50000 bytes. The copy has to go in smaller steps than that, or percents
        // would be skipped and fewer than 100 reports would arrive.
        QCOMPARE(splitFile({source, 1000000, copyMode("tiny buffer")}, control).outcome, RunResult::Finished);
        QCOMPARE(seen.size(), 100);
        // The first report is 1: a start at 0 is not announced.
        QCOMPARE(seen.first(), 1);
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }
};

// Provides a main without a GUI, so the tests run without a display. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestSplit)
#include "tst_split.moc"
