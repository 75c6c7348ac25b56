/*
 * Checks that split parts join back into the same bytes, and that a join that fails or is stopped
 * leaves an earlier result as it was and no temporary file behind. The usual path starts in
 * splitAside, which makes the parts and frees the result's name; the test then damages or limits
 * something, joins, and compares the outcome, the result and the folder. Tests that must act
 * between survey and copy call surveySet, joinRequestFor and joinParts in that order; the others
 * start runJoin from the name alone. The tests share no state, so they can run in any order.
 */
#include "JoinJob.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "SplitJob.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <utility>

namespace {
// Splits a random file of size bytes into parts of partSize and moves the
// source aside, so the join has to make it again.
QString splitAside(const QTemporaryDir& dir, qint64 size, qint64 partSize)
{
    // Callers rely on this name: leftovers knows the result and its parts by the prefix "a.bin".
    const QString source = dir.filePath("a.bin");
    // The seed follows from the size, so it is the same on each run: a size of 30000 gives seed
    // 30003.
    writeRandomFile(source, size, quint32(size + 3));
    RunControl control;
    // An empty string tells the caller that the split did not finish.
    if (splitFile({source, partSize, {}}, control).outcome != RunResult::Finished)
        return {};
    // The name has to be free afterwards: tests put an earlier result, a link or nothing there.
    // The renamed file stays in the folder as the content to compare with.
    QFile::rename(source, dir.filePath("original"));
    return source;
}

// Only the result and its parts: no temporary file left behind.
QStringList leftovers(const QTemporaryDir& dir)
{
    // Hidden is needed because temporary names begin with a dot and would otherwise be left out of
    // the list. Without QDir::System, named pipes are not listed, so a "fifo" made by a test does
    // not count as a leftover.
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // A temporary name such as ".a.bin.…" does not start with "a.bin", because of its dot, so it
    // stays in the list and makes the comparison with an empty list fail.
    names.removeIf([](const QString& n) { return n.startsWith("a.bin") || n == "original"; });
    return names;
}
}

// Qt Test runs each private slot as a test. A slot ending in _data runs before its namesake and
// fills the rows that QFETCH reads, by column name and with the same type. A failing QVERIFY or
// QCOMPARE returns from the slot at once, so cleanup that must happen has to come before the
// checks.
class TestJoin : public QObject {
    Q_OBJECT
private slots:
    // The sizes sit around the part limit: 30000 bytes in parts of 10000 divide evenly, while
    // 30001 need a fourth part of a single byte. With 1048576 per part, 2500000 bytes give two
    // full parts and a last one of 402848.
    void roundTrip_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("partSize");
        QTest::addColumn<bool>("kernelCopy");
        QTest::newRow("one part") << qint64(5000) << qint64(10000) << true;
        QTest::newRow("exact multiple") << qint64(30000) << qint64(10000) << true;
        QTest::newRow("one byte over") << qint64(30001) << qint64(10000) << true;
        QTest::newRow("one byte over, fallback") << qint64(30001) << qint64(10000) << false;
        QTest::newRow("three parts of 1 MB") << qint64(2500000) << qint64(1048576) << true;
    }
    void roundTrip()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, partSize);
        QFETCH(bool, kernelCopy);
        QTemporaryDir dir;
        const QString result = splitAside(dir, size, partSize);
        QVERIFY(!result.isEmpty());
        CopyOptions copy;
        // With false the join has to do without the kernel's copy, so the same sizes also test the
        // fallback.
        copy.allowKernelCopy = kernelCopy;
        QCOMPARE(runJoin(result, copy).outcome, RunResult::Finished);
        QVERIFY(sameContent(result, dir.filePath("original")));
        // The content is right by now; this checks that the temporary file is gone as well after a
        // success.
        QCOMPARE(leftovers(dir), QStringList());
    }

    void sparseOverFourGiB()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("big.img");
        // Three bytes past 4 GiB, so a size or offset held in 32 bits would wrap to 3. Split at 3
        // GiB, the first part is itself larger than a signed 32-bit number can hold, and the
        // second has 1 GiB + 3 bytes.
        const qint64 size = 4LL * 1024 * 1024 * 1024 + 3;
        writeSparseFile(source, size);
        {
            // The inner block matters: QFile buffers writes, and leaving the block closes the
            // file, so the two bytes are on file before splitFile reads it.
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(size - 2);
            f.write("xy");
        }
        RunControl control;
        QCOMPARE(splitFile({source, 3LL * 1024 * 1024 * 1024, {}}, control).outcome, RunResult::Finished);
        QFile::rename(source, dir.filePath("original"));
        const SetSurvey survey = surveySet(source);
        QCOMPARE(survey.count, 2);
        QCOMPARE(survey.totalSize, size);
        QCOMPARE(joinParts(joinRequestFor(source, survey), control).outcome, RunResult::Finished);
        QCOMPARE(QFileInfo(source).size(), size);
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadOnly));
        f.seek(size - 3);
        // Reading starts one byte before the "xy" written above, so the first byte comes from the
        // hole and must be zero. The length is given because a plain C string would end at that
        // zero.
        QCOMPARE(f.read(3), QByteArray("\0xy", 3));
    }

    // A gap in the numbers: three parts count, so the join misses .dd0003.
    void gapCountedThenMissing()
    {
        QTemporaryDir dir;
        const QString result = splitAside(dir, 2500000, 1048576);
        QVERIFY(QFile::rename(partFileName(result, 3), partFileName(result, 4)));
        const RunResult outcome = runJoin(result);
        QCOMPARE(outcome.failure, RunResult::OpenPart);
        QCOMPARE(outcome.fileName, partFileName(result, 3));
        QCOMPARE(outcome.error, ENOENT);
        // No result existed before this join, so a failure must not leave a partial one under its
        // name.
        QVERIFY(!QFileInfo::exists(result));
        QCOMPARE(leftovers(dir), QStringList());
    }

    // A part removed after the survey: the result that existed before stays.
    void partRemovedAfterSurvey()
    {
        QTemporaryDir dir;
        const QString result = splitAside(dir, 2500000, 1048576);
        // The survey has to come before the removal: the request then still counts three parts,
        // and the join finds out only when it opens the second.
        const SetSurvey survey = surveySet(result);
        QVERIFY(QFile::remove(partFileName(result, 2)));
        // splitAside moved the source away, so this creates the earlier result, with content that
        // differs from what the join would make.
        writeRandomFile(result, 123, 99);
        const QByteArray before = readFile(result);
        RunControl control;
        const RunResult outcome = joinParts(joinRequestFor(result, survey), control);
        QCOMPARE(outcome.failure, RunResult::OpenPart);
        QVERIFY(outcome.fileName.endsWith(".dd0002"));
        QCOMPARE(readFile(result), before);
        QCOMPARE(leftovers(dir), QStringList());
    }

    // A name with no parts (all removed, or never split) leaves the file of
    // that name as it is: nothing was joined, so nothing replaces it.
    void noPartsKeepsTheFile()
    {
        QTemporaryDir dir;
        const QString result = dir.filePath("a.bin");
        writeRandomFile(result, 5000, 7);
        const QByteArray before = readFile(result);
        const RunResult outcome = runJoin(result);
        QCOMPARE(outcome.outcome, RunResult::Failed);
        QCOMPARE(outcome.failure, RunResult::OpenPart);
        QCOMPARE(outcome.fileName, partFileName(result, 1));
        QCOMPARE(outcome.error, ENOENT);
        QCOMPARE(readFile(result), before);
        QCOMPARE(leftovers(dir), QStringList());
    }

    // Both ways of copying have to report the same failure and keep the same file, so the test
    // runs once with each.
    void fullDiskKeepsPreviousResult_data()
    {
        QTest::addColumn<bool>("kernelCopy");
        QTest::newRow("kernel copy") << true;
        QTest::newRow("fallback") << false;
    }
    void fullDiskKeepsPreviousResult()
    {
        QFETCH(bool, kernelCopy);
        QTemporaryDir dir;
        const QString result = splitAside(dir, 300000, 100000);
        writeRandomFile(result, 77, 5);
        const QByteArray before = readFile(result);
        CopyOptions copy;
        copy.allowKernelCopy = kernelCopy;
        // The limit of 150000 bytes is reached inside the second part: the first 100000 fit, the
        // whole 300000 do not. The parts were made before the limit applied.
        const RunResult outcome = runWithFileSizeLimit(150000, [&] { return runJoin(result, copy); });
        QCOMPARE(outcome.failure, RunResult::WriteFile);
        // The reported name is the result the user asked for, not the temporary file on which the
        // write failed.
        QCOMPARE(outcome.fileName, result);
        QCOMPARE(outcome.error, EFBIG);
        QCOMPARE(readFile(result), before);
        QCOMPARE(leftovers(dir), QStringList());
    }

    void stopMidJoin()
    {
        QTemporaryDir dir;
        const QString result = splitAside(dir, 3000000, 100000);
        writeRandomFile(result, 50, 6);
        const QByteArray before = readFile(result);
        const SetSurvey survey = surveySet(result);
        RunControl control;
        // The stop is requested from inside the progress callback, so it falls in the middle of
        // the copy without threads or timing: 40 percent of 3000000 is 1200000 bytes, with many of
        // the 30 parts still to come.
        control.percentChanged = [&](int percent) {
            if (percent >= 40)
                control.stopRequested = true;
        };
        QCOMPARE(joinParts(joinRequestFor(result, survey, readWriteCopy()), control).outcome, RunResult::Stopped);
        QCOMPARE(readFile(result), before);
        QCOMPARE(leftovers(dir), QStringList());
    }

    // Each part is copied exactly as surveyed: one that is shorter or longer
    // when it is read fails the run, and the result that was there stays.
    void partChangedSinceSurvey_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("duringRun");
        QTest::addColumn<bool>("kernelCopy");
        QTest::newRow("grew before the run") << "grows" << false << true;
        QTest::newRow("shrank before the run") << "shrinks" << false << true;
        QTest::newRow("grows during the run") << "grows" << true << false;
        QTest::newRow("shrinks during the run") << "shrinks" << true << false;
        QTest::newRow("shrinks during the run, kernel copy") << "shrinks" << true << true;
    }
    void partChangedSinceSurvey()
    {
        QFETCH(QString, change);
        QFETCH(bool, duringRun);
        QFETCH(bool, kernelCopy);
        QTemporaryDir dir;
        const QString result = splitAside(dir, 3000000, 1000000);
        writeRandomFile(result, 77, 5);
        const QByteArray before = readFile(result);
        const SetSurvey survey = surveySet(result);
        // Part 3 holds exactly 1000000 bytes when surveyed. It becomes 1000004 or 999999, so a
        // copy that stopped at the surveyed length without looking further would miss the growth.
        // The QFile closes at the end of the lambda, which writes out the buffered tail.
        const auto changePart = [&] {
            QFile part(partFileName(result, 3));
            if (change == "grows") {
                part.open(QIODevice::Append);
                part.write("tail");
            } else {
                part.resize(999999);
            }
        };
        RunControl control;
        bool changed = false;
        if (duringRun)
            control.percentChanged = [&](int) {
                // std::exchange returns the old value, so the part changes at the first progress
                // report only; otherwise "grows" would append at each report. Part 3 starts at
                // byte 2000000, so an early report comes before it is read.
                if (!std::exchange(changed, true))
                    changePart();
            };
        else
            changePart();
        CopyOptions copy;
        copy.allowKernelCopy = kernelCopy;
        // Much smaller than a part of 1000000 bytes, so a part does not pass through the buffer in
        // one read.
        copy.bufferSize = 64 * 1024;
        const RunResult outcome = joinParts(joinRequestFor(result, survey, copy), control);
        QCOMPARE(outcome.failure, RunResult::Changed);
        QCOMPARE(outcome.fileName, partFileName(result, 3));
        QCOMPARE(readFile(result), before);
        QCOMPARE(leftovers(dir), QStringList());
    }

    // A FAT drive holds no file of 4 GiB: a join there that would make one
    // is refused before a byte is written, not after 4 GiB of writing.
    void resultTooLargeForFat_data()
    {
        QTest::addColumn<qint64>("lastPart");
        QTest::addColumn<bool>("refused");
        // The first part is 2 GiB in both rows. Another 2 GiB make 4294967296 bytes, one more than
        // FAT can store; one byte less makes 4294967295, the largest size allowed.
        QTest::newRow("4 GiB") << qint64(2LL << 30) << true;
        QTest::newRow("4 GiB - 1 byte") << qint64((2LL << 30) - 1) << false;
    }
    void resultTooLargeForFat()
    {
        QFETCH(qint64, lastPart);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString result = dir.filePath("a.bin");
        writeSparseFile(partFileName(result, 1), 2LL << 30);
        writeSparseFile(partFileName(result, 2), lastPart);
        JoinRequest request = joinRequestFor(result, surveySet(result));
        // The reported free space is huge, so a refusal can only come from the file size limit and
        // not from the space check.
        request.volumes = fakeVolumes(VolumeInfo::Kind::Fat, 1LL << 50);
        RunControl control;
        const RunResult outcome = joinParts(request, control);
        if (refused) {
            QCOMPARE(outcome.failure, RunResult::CreateResult);
            QCOMPARE(outcome.fileName, result);
            // The full disk test gets the same error with WriteFile; CreateResult here shows that
            // the join gave up before writing.
            QCOMPARE(outcome.error, EFBIG);
            QVERIFY(!QFileInfo::exists(result));
            QCOMPARE(leftovers(dir), QStringList());
        } else {
            QCOMPARE(outcome.outcome, RunResult::Finished);
            QCOMPARE(QFileInfo(result).size(), (4LL << 30) - 1);
        }
    }

    // The whole result must fit beside the file it replaces; sparse parts
    // take only their blocks.
    void freeSpaceBeforeWriting_data()
    {
        QTest::addColumn<bool>("sparse");
        QTest::addColumn<bool>("refused");
        QTest::newRow("dense") << false << true;
        QTest::newRow("sparse") << true << false;
    }
    void freeSpaceBeforeWriting()
    {
        QFETCH(bool, sparse);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        // Mounting needs rights that a test run may lack; the row is then skipped, not failed.
        if (!mountSmallTmpfs(dir.path()))
            QSKIP("cannot mount a small tmpfs here");
        const QString result = dir.filePath("a.bin");
        for (int n = 1; n <= 3; ++n) {
            // The sparse parts look larger, 30 MiB against 1200 KiB, yet they are the ones that
            // must fit: the check has to go by the blocks in use, not by the file sizes.
            if (sparse)
                writeSparseFile(partFileName(result, n), 10 << 20);
            else
                writeRandomFile(partFileName(result, n), 400 * 1024, n);
        }
        writeRandomFile(result, 10, 9);
        const RunResult outcome = runJoin(result);
        // All that the checks need is collected first, since the files are gone after the unmount.
        // The unmount in turn comes before the checks, because a failing one returns and would
        // leave the folder mounted.
        const QStringList left = leftovers(dir);
        const qint64 size = QFileInfo(result).size();
        unmount(dir.path());
        if (refused) {
            QCOMPARE(outcome.failure, RunResult::NoSpace);
            // Three parts of 400 KiB. The 10 bytes of the old result are not subtracted, as it
            // stays in place until the new one is complete.
            QCOMPARE(outcome.needed, 1200 * 1024);
            QVERIFY(outcome.available < outcome.needed);
            QCOMPARE(size, 10);
        } else {
            QCOMPARE(outcome.outcome, RunResult::Finished);
            QCOMPARE(size, 30 << 20);
        }
        QCOMPARE(left, QStringList());
    }

    // Where parts of whole blocks are cloned the space check is left to the
    // copy itself; where they would not be (the kernel's copy is off) it
    // applies.
    void noSpaceCheckWhereBlocksAreShared()
    {
        QTemporaryDir dir;
        const QString result = splitAside(dir, 3 * 8192, 8192);
        const SetSurvey survey = surveySet(result);
        RunControl control;
        JoinRequest request = joinRequestFor(result, survey);
        // The volume claims 100 free bytes while the join needs 24576, so it can finish only if
        // the space check is not applied.
        request.volumes = fakeVolumes(VolumeInfo::Kind::SharesExtents, 100);
        QCOMPARE(joinParts(request, control).outcome, RunResult::Finished);
        // Removed so that the last check shows the refused join made no result; the parts are
        // still there for the second run.
        QFile::remove(result);
        request.copy.allowKernelCopy = false;
        const RunResult refused = joinParts(request, control);
        QCOMPARE(refused.failure, RunResult::NoSpace);
        QCOMPARE(refused.needed, 3 * 8192);
        QCOMPARE(refused.available, 100);
        QVERIFY(!QFileInfo::exists(result));
    }

    // Read as a wildcard, "a*" would also match the parts of "ab" and the survey would count five.
    // The base name has to be taken literally, which gives two.
    void wildcardBaseJoinsOnlyItsOwnSet()
    {
        QTemporaryDir dir;
        RunControl control;
        writeRandomFile(dir.filePath("ab"), 3000, 1);
        writeRandomFile(dir.filePath("a*"), 2000, 2);
        QCOMPARE(splitFile({dir.filePath("ab"), 1000, {}}, control).parts, 3);
        QCOMPARE(splitFile({dir.filePath("a*"), 1000, {}}, control).parts, 2);
        const QByteArray original = readFile(dir.filePath("a*"));
        QFile::remove(dir.filePath("a*"));
        QCOMPARE(surveySet(dir.filePath("a*")).count, 2);
        QCOMPARE(runJoin(dir.filePath("a*")).outcome, RunResult::Finished);
        QCOMPARE(readFile(dir.filePath("a*")), original);
    }

    // The result must never be one of its own parts.
    void resultLinkedToPartRefused_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symlink") << true;
        QTest::newRow("hard link") << false;
    }
    // A symbolic link names its target, but a hard link is just a second name for the same file,
    // so comparing paths would not find it. Writing to the result in either case could destroy the
    // part being read.
    void resultLinkedToPartRefused()
    {
        QFETCH(bool, symbolic);
        QTemporaryDir dir;
        const QString result = splitAside(dir, 30000, 10000);
        const QByteArray part2 = readFile(partFileName(result, 2));
        const QString target = partFileName(result, 2);
        if (symbolic)
            QVERIFY(QFile::link(target, result));
        else
            QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(result).constData()) == 0);
        const RunResult outcome = runJoin(result);
        QCOMPARE(outcome.failure, RunResult::OwnPart);
        QCOMPARE(outcome.fileName, result);
        QCOMPARE(readFile(partFileName(result, 2)), part2);
    }

    void resultCannotBeCreated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << "nowhere/a.bin" << int(RunResult::OpenPart) << ENOENT;
        QTest::newRow("a directory") << "folder" << int(RunResult::CreateResult) << EISDIR;
        QTest::newRow("a named pipe") << "fifo" << int(RunResult::NotRegular) << EINVAL;
        QTest::newRow("a link to a device") << "zero" << int(RunResult::NotRegular) << EINVAL;
    }
    // None of the rows has a part on disk. A missing folder therefore shows up as a part that
    // cannot be opened, while the other three must fail on the result itself, which means that its
    // kind is checked before the first part is opened.
    void resultCannotBeCreated()
    {
        QFETCH(QString, name);
        QFETCH(int, failure);
        QFETCH(int, error);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder");
        QVERIFY(makeFifo(dir.filePath("fifo")));
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero")));
        RunControl control;
        const RunResult outcome = joinParts({dir.filePath(name), {10}, {}, nullptr}, control);
        QCOMPARE(int(outcome.failure), failure);
        QCOMPARE(outcome.error, error);
        // The pipe and the link must survive: a join that renamed its temporary file over them
        // would leave a regular file there.
        QCOMPARE(QFileInfo(dir.filePath("fifo")).isFile(), false);
        QCOMPARE(QFileInfo(dir.filePath("zero")).symLinkTarget(), "/dev/zero");
    }

    // A replaced result gets the new content and keeps the old permissions.
    void replacedResultKeepsPermissions()
    {
        QTemporaryDir dir;
        const QString result = splitAside(dir, 30000, 10000);
        writeRandomFile(result, 10, 4);
        QVERIFY(QFile::setPermissions(result, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(runJoin(result).outcome, RunResult::Finished);
        QVERIFY(sameContent(result, dir.filePath("original")));
        // The mask keeps the owner, group and other bits and drops 0x0700, Qt's bits for the
        // current user, which repeat what the others grant that user. Group and other must have no
        // rights at all.
        QCOMPARE(QFile::permissions(result) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The suffix is chosen to look like a part number: the name becomes ".a.bin.dd12." and so on,
    // and must still not count as a part of "a.bin", or a survey could pick up a temporary file.
    void temporaryNameNeverInASet()
    {
        const QString prefix = temporaryPrefixFor("/d/a.bin");
        QVERIFY(prefix.startsWith("/d/.a.bin."));
        QVERIFY(!isSetMember(QFileInfo(prefix + "dd12.parzello-tmp").fileName(), "a.bin"));
    }

    // A base name as long as a part's name allows (248 bytes + ".dd0001")
    // splits and joins back; the temporary name is shortened between
    // characters, never inside one.
    void longestNameRoundTrip_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("repeat");
        QTest::newRow("ASCII") << "x" << 248;
        QTest::newRow("two-byte characters") << "ä" << 124;
        QTest::newRow("four-byte characters") << "\U0001F600" << 62;
    }
    void longestNameRoundTrip()
    {
        QFETCH(QString, unit);
        QFETCH(int, repeat);
        QTemporaryDir dir;
        const QString name = unit.repeated(repeat);
        // File systems limit names in bytes, not characters: 248 x 1, 124 x 2 and 62 x 4 all come
        // to 248, and the seven bytes of ".dd0001" bring a part's name to the usual limit of 255.
        QCOMPARE(QFile::encodeName(name).size(), 248);
        const QString source = dir.filePath(name);
        writeRandomFile(source, 30001, 4);
        const QByteArray original = readFile(source);
        RunControl control;
        QCOMPARE(splitFile({source, 10000, {}}, control).parts, 4);
        QVERIFY(QFile::remove(source));
        const RunResult outcome = runJoin(source);
        QCOMPARE(outcome.outcome, RunResult::Finished);
        QCOMPARE(readFile(source), original);

        // A name that long is cut between characters and ends in a hash.
        const QString prefixName = QFileInfo(temporaryPrefixFor(source)).fileName();
        // Index 0 is the leading dot, so the kept piece of the name runs from 1 up to the tilde.
        // It must not be empty and must be a true beginning of the name.
        const qsizetype cut = prefixName.lastIndexOf(u'~');
        QVERIFY(cut > 1 && unit.repeated(repeat).startsWith(prefixName.mid(1, cut - 1)));
        // The sample ending takes 25 bytes, which leaves at most 230 for the prefix.
        QVERIFY(QFile::encodeName(prefixName + "zzzzzzz-0001.parzello-tmp").size() <= 255);
        // Four parts and the joined result. The source has another name here, so leftovers would
        // not recognize these files.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
    }

    // A part that is not a regular file fails the join at once with its name;
    // the temporary file is removed and the earlier result stays.
    void nonRegularPartRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("link to a named pipe") << "link to fifo";
        QTest::newRow("link to /dev/zero") << "link to zero";
    }
    void nonRegularPartRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString result = splitAside(dir, 30000, 10000);
        const QString part = partFileName(result, 2);
        QVERIFY(QFile::remove(part));
        QVERIFY(makeFifo(dir.filePath("fifo")));
        if (kind == "fifo")
            QVERIFY(makeFifo(part));
        else
            QVERIFY(QFile::link(kind == "link to fifo" ? dir.filePath("fifo") : "/dev/zero", part));
        writeRandomFile(result, 50, 8);
        const QByteArray before = readFile(result);
        QElapsedTimer clock;
        clock.start();
        // Opening a pipe for reading waits for a writer, and /dev/zero never ends, so a join that
        // accepted either could hang. It runs in a child process to keep that away from the test
        // program, and the time check below shows that it did not wait.
        const RunResult outcome = runInChild([&] { return runJoin(result); }, 10000, 1 << 20);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(outcome.fileName));
        QCOMPARE(outcome.failure, RunResult::NotRegular);
        QCOMPARE(outcome.fileName, part);
        QCOMPARE(readFile(result), before);
        QCOMPARE(leftovers(dir), QStringList());
    }
};

// Supplies main with a QCoreApplication, so no display is needed. The moc output is included after
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestJoin)
#include "tst_join.moc"
