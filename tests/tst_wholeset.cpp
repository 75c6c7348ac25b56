/*
 * Checks how a file is cut into a numbered set of parts, and what becomes of an older set in the
 * same place. The first tests feed plain maps of part sizes to the analysis and compare its counts
 * and message lines. The next ones drive the staging by hand: note the existing entries, write new
 * parts under temporary names, then publish them against the noted list. The later ones run whole
 * splits and joins, stop, starve or kill them midway, and compare the folder's listing and bytes
 * with the earlier state or with GNU split's output. Tests that touch the disk do so in a
 * temporary folder of their own.
 */
#include "FindingTexts.h"
#include "JoinJob.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "RunReport.h"
#include "SetFindings.h"
#include "SplitJob.h"
#include "SplitStaging.h"
#include "TargetCheck.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Sizes = QMap<qint64, qint64>;

// Every entry of the folder, hidden ones included.
QStringList entries(const QString& folder)
{
    // Temporaries start with a dot, so without Hidden a leftover would go unnoticed; System adds
    // what is neither file nor folder, such as a dangling link.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // QDir's default order ignores case, while the expected lists are in plain string order, so
    // the names are sorted again to make the two comparable.
    names.sort();
    return names;
}

// Goes by the suffix alone, so a join's temporaries count as well as a split's. The result is bare
// names in sorted order, which lets a caller take the first as the lowest part number of a run.
QStringList temporariesIn(const QString& folder)
{
    QStringList found;
    for (const QString& name : entries(folder)) {
        if (name.endsWith(".parzello-tmp"))
            found << name;
    }
    return found;
}


// Room for anything, or for the new set only once the old one is gone.
std::shared_ptr<const VolumeProbe> roomForBoth()
{
    // The cast comes before the shift because shifting a plain int by 40 bits would be undefined.
    return fakeVolumes(VolumeInfo::Kind::Ordinary, qint64(1) << 40);
}
std::shared_ptr<const VolumeProbe> roomForOne(qint64 size, qint64 partSize)
{
    // One byte less than the new set is reckoned to need, the tightest case in which both sets do
    // not fit. The size and part size must be those of the run under test, or the limit falls
    // elsewhere.
    return fakeVolumes(VolumeInfo::Kind::Ordinary, splitDiskSize(size, partSize, 4096) - 1);
}

// Runs in the calling thread with a control of its own, so such a run cannot be stopped from
// outside. Tests that stop a run call splitFile themselves with a control they hold.
RunResult split(const QString& source, qint64 partSize, const CopyOptions& copy = {},
                std::shared_ptr<const VolumeProbe> volumes = nullptr)
{
    RunControl control;
    return splitFile({source, partSize, copy, std::move(volumes)}, control);
}

// Every part's name and bytes, to tell a set that stayed as it was.
QMap<QString, QByteArray> setContent(const QString& base)
{
    // Keyed by bare file name, so comparing two of these maps shows a part that was added, lost or
    // changed. A folder under a part's name gets an entry too.
    QMap<QString, QByteArray> content;
    for (const SetEntry& entry : findSetEntries(base))
        content.insert(QFileInfo(entry.path).fileName(), readFile(entry.path));
    return content;
}

// An old set of three parts, from other data than the source now holds.
void makeOldSet(const QString& base)
{
    // 700,000 bytes cut at 300,000 give parts of 300,000, 300,000 and 100,000. A failing QVERIFY
    // here leaves only this helper: the test is marked failed, but the caller's next lines still
    // run.
    writeRandomFile(base + ".old", 700000, 99);
    QVERIFY(gnuSplit(base + ".old", 300000, base + ".dd"));
    QVERIFY(QFile::remove(base + ".old"));
}

// Polls every 2 ms and gives up after 10,000 tries, about 20 seconds of sleep; the time the
// condition itself takes is not counted. No event loop runs meanwhile, so it suits only conditions
// that change outside this thread, such as files written by a child process.
bool appears(const std::function<bool()>& condition)
{
    for (int waited = 0; waited < 20000; waited += 2) {
        if (condition())
            return true;
        QThread::msleep(2);
    }
    return false;
}

// Writes the given bytes as the staging's next temporary.
void stage(SplitStaging& staging, const QByteArray& bytes)
{
    // The part number comes from the order of calls: the first call writes the temporary for part
    // 1, the second for part 2.
    SysFile file;
    QVERIFY(staging.createNext(file));
    QVERIFY(file.writeAllAt(bytes.constData(), bytes.size(), 0));
    QVERIFY(file.close());
}
}

// Qt Test runs each slot once per row of the _data slot with the same name, and a failed check
// ends only that row. The tests share no members, so one can be run alone or moved without
// affecting the others.
class TestWholeSet : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the rules. Part 1 is the yardstick, one byte of difference is tolerated, and
    // the last part may have another size. Numbers below the highest one present count as missing,
    // and an empty part is reported as empty, not as odd. In the three columns for a first part, 0
    // means there is none, since parts count from 1.
    void findings_data()
    {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<qint64>("firstMissing");
        QTest::addColumn<qint64>("missingCount");
        QTest::addColumn<qint64>("firstOdd");
        QTest::addColumn<qint64>("oddCount");
        QTest::addColumn<qint64>("firstEmpty");
        QTest::addColumn<qint64>("emptyCount");
        QTest::newRow("no parts") << Sizes{} << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("whole set, short last part") << Sizes{{1, 100}, {2, 100}, {3, 7}} << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("one part") << Sizes{{1, 5}} << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL;
        // Shares of an uneven total, 301 = 101 + 100 + 100, must not be reported, hence the
        // tolerance of one byte.
        QTest::newRow("equal shares differ by one byte")
            << Sizes{{1, 101}, {2, 100}, {3, 100}} << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("part 2 missing") << Sizes{{1, 100}, {3, 100}} << 2LL << 1LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("part 1 missing, chosen through part 2")
            << Sizes{{2, 100}, {3, 50}} << 1LL << 1LL << 0LL << 0LL << 0LL << 0LL;
        // Parts 2, 3, 5, 7 and 8 are absent below the highest number 9, which makes five with 2 as
        // the first.
        QTest::newRow("several gaps") << Sizes{{1, 100}, {4, 100}, {6, 100}, {9, 3}} << 2LL << 5LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("only part 9999") << Sizes{{9999, 10}} << 1LL << 9998LL << 0LL << 0LL << 0LL << 0LL;
        // Only part 2 is odd: part 4 has just 5 bytes, but it is the last one.
        QTest::newRow("short middle part") << Sizes{{1, 100}, {2, 60}, {3, 100}, {4, 5}} << 0LL << 0LL << 2LL << 1LL << 0LL << 0LL;
        QTest::newRow("middle part two bytes over")
            << Sizes{{1, 100}, {2, 102}, {3, 5}} << 0LL << 0LL << 2LL << 1LL << 0LL << 0LL;
        // Part 3 with 99 bytes is within the one byte allowed, so the odd ones are part 2 and part
        // 4.
        QTest::newRow("two odd parts") << Sizes{{1, 100}, {2, 60}, {3, 99}, {4, 70}, {5, 100}}
                                       << 0LL << 0LL << 2LL << 2LL << 0LL << 0LL;
        QTest::newRow("a longer last part is no finding") << Sizes{{1, 100}, {2, 300}} << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("empty middle part") << Sizes{{1, 100}, {2, 0}, {3, 5}} << 0LL << 0LL << 0LL << 0LL << 2LL << 1LL;
        // Being last excuses a part from the size comparison, but not from being empty.
        QTest::newRow("empty last part") << Sizes{{1, 100}, {2, 0}} << 0LL << 0LL << 0LL << 0LL << 2LL << 1LL;
        QTest::newRow("all empty") << Sizes{{1, 0}, {2, 0}} << 0LL << 0LL << 0LL << 0LL << 1LL << 2LL;
        QTest::newRow("gap and short part") << Sizes{{1, 100}, {2, 10}, {4, 100}, {5, 1}}
                                            << 3LL << 1LL << 2LL << 1LL << 0LL << 0LL;
        // Part 3 is far shorter than part 2 and not the last, yet nothing is odd: without part 1
        // there is no yardstick, and part 2 does not take its place.
        QTest::newRow("part 1 missing: no size to compare with")
            << Sizes{{2, 100}, {3, 10}, {4, 1}} << 1LL << 1LL << 0LL << 0LL << 0LL << 0LL;
    }
    void findings()
    {
        QFETCH(Sizes, sizes);
        const SetFindings found = findingsOf(sizes);
        QTEST(found.firstMissing, "firstMissing");
        QTEST(found.missingCount, "missingCount");
        QTEST(found.firstOddPart, "firstOdd");
        QTEST(found.oddCount, "oddCount");
        QTEST(found.firstEmptyPart, "firstEmpty");
        QTEST(found.emptyCount, "emptyCount");
        // hasGap() has to agree with the count in each row, so callers can rely on either.
        QCOMPARE(found.hasGap(), found.missingCount > 0);
    }

    // One line per kind of finding, a gap before the others, and an empty list for a whole set.
    // The wording changes between one part and several, so both forms have rows.
    void findingLines_data()
    {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("lines");
        // The language travels as an int because a test data column needs a type known to Qt's
        // meta-type system.
        const int de = int(Language::German), en = int(Language::English);
        QTest::newRow("whole") << Sizes{{1, 10}, {2, 3}} << de << QStringList();
        QTest::newRow("one missing de") << Sizes{{1, 10}, {3, 3}} << de
                                        << QStringList{"Teil 2 fehlt – so lässt sich der Satz nicht kleben."};
        // Parts 2, 4 and 5 are absent; the text names the first and gives the total of three.
        QTest::newRow("three missing en")
            << Sizes{{1, 10}, {3, 10}, {6, 3}} << en
            << QStringList{"Part 2 is missing, 3 parts in all – the set cannot be pasted like this."};
        QTest::newRow("short part, grouped sizes de")
            << Sizes{{1, 2000000}, {2, 1500}, {3, 3}} << de
            << QStringList{"Achtung: Teil 2 hat 1.500 Bytes, Teil 1 aber 2.000.000 Bytes – vielleicht ist er unvollständig."};
        // Parts 2 and 3 differ from part 1, while part 4 is exempt as the last. The sizes quoted
        // are those of the first odd part and of part 1, grouped in the way of the language.
        QTest::newRow("two odd en")
            << Sizes{{1, 2000}, {2, 1500}, {3, 7}, {4, 3}} << en
            << QStringList{"Caution: 2 parts differ in size from part 1, the first is part 2 with 1,500 bytes instead of "
                           "2,000 bytes – they may be incomplete."};
        QTest::newRow("gap first, then empty parts en")
            << Sizes{{1, 10}, {2, 0}, {3, 0}, {5, 3}} << en
            << QStringList{"Part 4 is missing – the set cannot be pasted like this.",
                           "Caution: 2 parts are empty (0 bytes), the first is part 2."};
        QTest::newRow("empty part de") << Sizes{{1, 10}, {2, 0}} << de
                                       << QStringList{"Achtung: Teil 2 ist leer (0 Bytes)."};
    }
    void findingLines()
    {
        QFETCH(Sizes, sizes);
        QFETCH(int, language);
        // The leading :: is needed: inside the class the plain name means this slot, not the
        // function under test.
        QTEST(::findingLines(findingsOf(sizes), Language(language)), "lines");
    }

    // Only regular files are parts; a folder under a part's name is a gap.
    void sizesFromSurvey()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base + ".dd0001", 10);
        QVERIFY(QDir(dir.path()).mkdir("a.bin.dd0002"));
        writeRandomFile(base + ".dd0003", 4);
        const Sizes sizes = partSizesByNumber(surveySet(base));
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators between its arguments.
        QCOMPARE(sizes, (Sizes{{1, 10}, {3, 4}}));
        QCOMPARE(findingsOf(sizes).firstMissing, 2);
    }

    // An accepted name is a dot, the base, a dot, a tag of small letters and digits, a hyphen, a
    // four-digit part number and the suffix. A tag of six characters passes; an empty one or one
    // of eight does not.
    void temporaryNames_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("isTemporary");
        QTest::newRow("own") << "a.bin" << ".a.bin.k3x9ab-0001.parzello-tmp" << true;
        QTest::newRow("part 9999") << "a.bin" << ".a.bin.z-9999.parzello-tmp" << true;
        // Without the hyphen and part number it is not a split's temporary, so a split's cleanup
        // must leave it alone.
        QTest::newRow("a join's temporary") << "a.bin" << ".a.bin.k3x9ab.parzello-tmp" << false;
        // After the base "a" the rest would read "bin.k3x9ab", and a tag cannot contain a dot.
        // This keeps the temporaries of "a.bin" out of reach of a run on "a".
        QTest::newRow("another base's") << "a" << ".a.bin.k3x9ab-0001.parzello-tmp" << false;
        QTest::newRow("capital tag") << "a.bin" << ".a.bin.K3X9-0001.parzello-tmp" << false;
        QTest::newRow("tag too long") << "a.bin" << ".a.bin.k3x9abcd-0001.parzello-tmp" << false;
        QTest::newRow("no tag") << "a.bin" << ".a.bin.-0001.parzello-tmp" << false;
        QTest::newRow("three digits") << "a.bin" << ".a.bin.k3x-001.parzello-tmp" << false;
        QTest::newRow("a part") << "a.bin" << "a.bin.dd0001" << false;
        // The base must be matched literally. As a pattern, "*" would claim the temporaries of
        // other files in the folder, which the next row rules out.
        QTest::newRow("wildcards are plain") << "*" << ".*.k3x-0001.parzello-tmp" << true;
        QTest::newRow("wildcards match nothing else") << "*" << ".a.k3x-0001.parzello-tmp" << false;
    }
    void temporaryNames()
    {
        QFETCH(QString, base);
        QFETCH(QString, entry);
        // The folder does not exist and need not: the check compares names only and uses just the
        // last component of the base path.
        QTEST(isSplitTemporaryOf(entry, "/some/folder/" + base), "isTemporary");
    }

    // The longest base whose parts fit gives temporaries that fit too, and
    // two such bases that share their start keep their temporaries apart.
    void longNamesFitAndKeepApart()
    {
        QTemporaryDir dir;
        // 240 bytes and eight letters make 248, and ".dd0001" brings a part's name to exactly 255,
        // the usual limit for a file name. A temporary's name has a longer ending, so it cannot
        // hold this base in full.
        const QString start = QString(120, QChar(0xe9)); // 240 bytes
        // The two bases differ only in their last character, so a temporary's name that merely cut
        // the base short would fit both.
        const QString one = dir.filePath(start + "abcdefgh"), two = dir.filePath(start + "abcdefgX");
        QCOMPARE(QFile::encodeName(QFileInfo(partFileName(one, 1)).fileName()).size(), 255);
        Folder folder;
        QVERIFY(folder.open(dir.path()));
        SplitStaging staging(folder, QFileInfo(one).fileName());
        SysFile file;
        QVERIFY2(staging.createNext(file), qPrintable(QString::number(file.error())));
        const QString name = QFileInfo(staging.temporaryName(1)).fileName();
        QVERIFY(QFile::encodeName(name).size() <= 255);
        QVERIFY(isSplitTemporaryOf(name, one));
        QVERIFY(!isSplitTemporaryOf(name, two));
        QVERIFY(file.close()); // a temporary still held open is no leftover
        // The other base comes first: once the cleanup for the right base has run, nothing is left
        // that could be removed by mistake.
        QCOMPARE(removeStaleSplitTemporaries(two), 0);
        QCOMPARE(removeStaleSplitTemporaries(one), 1);
    }

    // What a killed split left goes; what belongs to others or is not a
    // file stays.
    void staleTemporariesRemoved()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        for (const char* name : {".a.bin.abc-0001.parzello-tmp", ".a.bin.x1-0002.parzello-tmp"})
            writeRandomFile(dir.filePath(name), 100);
        // In order: a join's temporary, one of the base "a.bin.dd", one of the base "b", a real
        // part, and two names that do match but will belong to a folder and to a link. Only the
        // first four are written as files.
        const QStringList others = {".a.bin.abc.parzello-tmp", ".a.bin.dd.abc-0001.parzello-tmp",
                                    ".b.abc-0001.parzello-tmp", "a.bin.dd0001", ".a.bin.q-0004.parzello-tmp",
                                    ".a.bin.r-0005.parzello-tmp"};
        for (const QString& name : others.mid(0, 4))
            writeRandomFile(dir.filePath(name), 10);
        QVERIFY(QDir(dir.path()).mkdir(others[4]));
        QVERIFY(QFile::link(dir.filePath("a.bin.dd0001"), dir.filePath(others[5])));
        QCOMPARE(removeStaleSplitTemporaries(base), 2);
        QStringList expected = others;
        expected.sort();
        QCOMPARE(entries(dir.path()), expected);
        // The link points to this part; its unchanged size shows that the cleanup neither followed
        // the link nor emptied its target.
        QCOMPARE(QFileInfo(dir.filePath("a.bin.dd0001")).size(), 10);
    }

    // Publishing replaces the set planned on, whatever its length.
    void publishReplacesOldSet_data()
    {
        QTest::addColumn<int>("oldCount");
        QTest::addColumn<int>("newCount");
        QTest::newRow("no old set") << 0 << 3;
        QTest::newRow("longer old set") << 7 << 3;
        QTest::newRow("shorter old set") << 2 << 4;
        QTest::newRow("one part over many") << 5 << 1;
    }
    void publishReplacesOldSet()
    {
        QFETCH(int, oldCount);
        QFETCH(int, newCount);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        for (int n = 1; n <= oldCount; ++n)
            writeRandomFile(partFileName(base, n), 50, quint32(n));
        // Number 9 lies beyond every old and new count here, so the folder is always surplus. An
        // empty folder counts as an entry of the old set and has to go with it.
        if (oldCount > 0)
            QVERIFY(QDir(dir.path()).mkdir(QFileInfo(partFileName(base, 9)).fileName())); // empty folder in the set
        Folder folder;
        QVERIFY(folder.open(dir.path()));
        // The plan is taken before anything is staged. publish() gets this list and replaces what
        // stands on it.
        const QList<SetEntry> planned = findSetEntries(folder, "a.bin");
        SplitStaging staging(folder, "a.bin");
        for (int n = 1; n <= newCount; ++n) {
            // Length and letter both depend on the number: part 1 is "b", part 2 is "cc". Parts
            // published under each other's numbers would therefore show.
            stage(staging, QByteArray(n, char('a' + n)));
            // While staged, a part can be read and written by its owner only.
            QCOMPARE(modeOf(dir.filePath(staging.temporaryName(n))), 0600u);
        }
        const RunResult result = staging.publish(planned);
        QCOMPARE(result.outcome, RunResult::Finished);
        QCOMPARE(result.parts, newCount);
        QStringList expected;
        for (int n = 1; n <= newCount; ++n) {
            expected << QFileInfo(partFileName(base, n)).fileName();
            QCOMPARE(readFile(partFileName(base, n)), QByteArray(n, char('a' + n)));
        }
        // The exact listing also shows that surplus old parts, the folder and the temporaries are
        // gone.
        QCOMPARE(entries(dir.path()), expected);
    }

    // An old entry swapped for something else after the plan (part 3
    // replaced by a folder with content, another file under part 5's name)
    // fails the run before anything is touched: the new parts go, the old
    // set stays as it is.
    void publishRefusesAChangedSet_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("part 3 swapped for a folder") << "swap";
        QTest::newRow("a part added") << "add";
    }
    void publishRefusesAChangedSet()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        for (int n = 1; n <= 4; ++n)
            writeRandomFile(partFileName(base, n), 50, quint32(n));
        Folder folder;
        QVERIFY(folder.open(dir.path()));
        const QList<SetEntry> planned = findSetEntries(folder, "a.bin");
        SplitStaging staging(folder, "a.bin");
        for (int n = 1; n <= 3; ++n)
            stage(staging, "new");
        // The number the failure must name: the swapped part 3, or part 5, which is not in the
        // plan.
        const int changed = change == "swap" ? 3 : 5;
        if (change == "swap") {
            QVERIFY(QFile::remove(partFileName(base, 3)));
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(partFileName(base, 3)).fileName() + "/inner"));
        } else {
            writeRandomFile(partFileName(base, 5), 50);
        }
        const RunResult result = staging.publish(planned);
        QCOMPARE(result.outcome, RunResult::Failed);
        QCOMPARE(result.failure, RunResult::Changed);
        QCOMPARE(result.fileName, partFileName(base, changed));
        // Kept, not Untouched: new parts had already been staged when the change was noticed.
        QCOMPARE(result.oldSet, RunResult::Kept);
        QStringList expected{"a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003", "a.bin.dd0004"};
        if (change == "add")
            expected << "a.bin.dd0005";
        // The staging object is still alive here, so it is publish() that removed the temporaries,
        // not the destructor. In the swap row the name of part 3 stands for the folder.
        QCOMPARE(entries(dir.path()), expected);
        // Still the 50 old bytes and not the three of "new": part 1 was not replaced before the
        // change further on was found.
        QCOMPARE(readFile(partFileName(base, 1)).size(), 50);
    }

    // Nothing is published, so the staging's destructor has to clean up. It is declared after the
    // folder and thus destroyed before it, while the folder is still open.
    void discardRemovesTemporaries()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(partFileName(base, 1), 50);
        {
            Folder folder;
            QVERIFY(folder.open(dir.path()));
            SplitStaging staging(folder, "a.bin");
            stage(staging, "x");
            stage(staging, "y");
            QCOMPARE(temporariesIn(dir.path()).size(), 2);
        }
        QCOMPARE(entries(dir.path()), QStringList({"a.bin.dd0001"}));
    }

    // With room for both sets, a stop or a failure midway leaves the old
    // set byte for byte as it was, and nothing of the new one.
    void unfinishedSplitKeepsOldSet_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("write fails") << false;
    }
    void unfinishedSplitKeepsOldSet()
    {
        QFETCH(bool, stop);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 1000000);
        makeOldSet(source);
        const auto before = setContent(source);
        QCOMPARE(before.size(), 3);

        RunResult result;
        if (stop) {
            RunControl control;
            // Stops at the first report of 30 percent or more, so it does not matter if a
            // percentage is skipped.
            control.percentChanged = [&](int percent) { control.stopRequested = percent >= 30; };
            result = splitFile({source, 100000, slowCopy(), roomForBoth()}, control);
            QCOMPARE(result.outcome, RunResult::Stopped);
        } else {
            // Parts of 400,000 bytes run into a limit of 250,000 per file, so the very first one
            // fails. The old parts are already on disk and the limit does not affect them.
            result = runWithFileSizeLimit(250000, [&] { return split(source, 400000, {}, roomForBoth()); });
            QCOMPARE(result.failure, RunResult::WriteFile);
            QCOMPARE(result.error, EFBIG);
            // The message names the part the user expects, not the temporary that was being
            // written.
            QCOMPARE(result.fileName, partFileName(source, 1));
        }
        QCOMPARE(result.oldSet, RunResult::Kept);
        QCOMPARE(result.parts, 0);
        QCOMPARE(setContent(source), before);
        QCOMPARE(entries(dir.path()), QStringList({"a.bin", "a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"}));
    }

    // Without room for both, the old set goes first; a stop then leaves no
    // part at all, and a run that finishes leaves the new set.
    void noRoomForBothDeletesOldSetFirst_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("finished") << false;
    }
    void noRoomForBothDeletesOldSetFirst()
    {
        QFETCH(bool, stop);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 1000000);
        makeOldSet(source);
        RunControl control;
        // One callback serves both rows: with stop false the request is never set and the run goes
        // to its end.
        control.percentChanged = [&](int percent) { control.stopRequested = stop && percent >= 30; };
        const RunResult result = splitFile({source, 100000, slowCopy(), roomForOne(1000000, 100000)}, control);
        if (stop) {
            QCOMPARE(result.outcome, RunResult::Stopped);
            QCOMPARE(result.oldSet, RunResult::Deleted);
            // Neither old parts, new parts nor temporaries: only the source is left.
            QCOMPARE(entries(dir.path()), QStringList({"a.bin"}));
        } else {
            QCOMPARE(result.outcome, RunResult::Finished);
            QCOMPARE(result.parts, 10);
            QCOMPARE(findSetEntries(source).size(), 10);
            QVERIFY(temporariesIn(dir.path()).isEmpty());
        }
    }

    // A folder with content under a part's name cannot be removed: that is
    // found before anything is written or deleted, room or not.
    void folderInOldSet_data()
    {
        QTest::addColumn<bool>("room");
        QTest::newRow("room for both") << true;
        QTest::newRow("room for one") << false;
    }
    void folderInOldSet()
    {
        QFETCH(bool, room);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 1000000);
        makeOldSet(source);
        const auto before = setContent(source);
        // Part 5 is beyond the three old parts, with a gap at 4, and still has to be found before
        // the run starts.
        QVERIFY(QDir(dir.path()).mkpath("a.bin.dd0005/inner"));
        const RunResult result =
            split(source, 100000, {}, room ? roomForBoth() : roomForOne(1000000, 100000));
        QCOMPARE(result.failure, RunResult::InTheWay);
        QCOMPARE(result.fileName, partFileName(source, 5));
        QVERIFY(temporariesIn(dir.path()).isEmpty());
        // Untouched, because the refusal comes before a first temporary is written.
        QCOMPARE(result.oldSet, RunResult::Untouched);
        // Three parts and the folder make four entries, so the map cannot be compared with the
        // earlier one as a whole; the loop compares the three files one by one.
        QCOMPARE(setContent(source).size(), 4);
        for (auto part = before.begin(); part != before.end(); ++part)
            QCOMPARE(readFile(dir.filePath(part.key())), part.value());
    }

    // A split killed midway leaves its temporaries (the old set is whole);
    // the next run on the set, a split or a join, removes them.
    void killedSplitsLeftoversRemoved_data()
    {
        QTest::addColumn<bool>("nextIsSplit");
        QTest::newRow("next run splits") << true;
        QTest::newRow("next run joins") << false;
    }
    void killedSplitsLeftoversRemoved()
    {
        QFETCH(bool, nextIsSplit);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 2000000);
        QCOMPARE(split(source, 700000).parts, 3);
        const auto before = setContent(source);

        // A separate process is needed: SIGKILL ends it without running destructors, which is what
        // leaves temporaries behind.
        const pid_t child = startChild([&] {
            return split(source, 300000, slowCopy(), roomForBoth()).outcome == RunResult::Finished;
        });
        const bool started = appears([&] {
            const QStringList found = temporariesIn(dir.path());
            // Two temporaries with bytes in the first mean that the copy is under way, so the kill
            // lands in the middle of the run.
            return found.size() >= 2 && QFileInfo(dir.filePath(found.first())).size() > 0;
        });
        ::kill(child, SIGKILL);
        QCOMPARE(waitChild(child, 10000), -1);
        // Checked only after the child is killed and reaped; failing earlier would leave it
        // running in a folder that is being removed.
        QVERIFY(started);
        QVERIFY(temporariesIn(dir.path()).size() >= 2);
        QCOMPARE(setContent(source), before);

        if (nextIsSplit) {
            QCOMPARE(split(source, 300000).outcome, RunResult::Finished);
            QVERIFY(gnuSplit(source, 300000, dir.filePath("gnu.dd")));
            // 2,000,000 bytes at 300,000 give six full parts and one of 200,000. The older set had
            // three.
            QCOMPARE(findSetEntries(source).size(), 7);
            for (int n = 1; n <= 7; ++n)
                QVERIFY(sameContent(partFileName(source, n), partFileName(dir.filePath("gnu"), n)));
        } else {
            // The source is moved aside so that the join can write to its name, and it then serves
            // as the copy to compare with.
            QVERIFY(QFile::rename(source, dir.filePath("original")));
            RunControl control;
            QCOMPARE(joinParts(joinRequestFor(source, surveySet(source), {}), control).outcome, RunResult::Finished);
            QVERIFY(sameContent(source, dir.filePath("original")));
        }
        QVERIFY(temporariesIn(dir.path()).isEmpty());
    }

    // The finished set is what GNU split writes, in place of an old set of
    // any length, and each part has the source's read and write bits as
    // the umask lets them through: never more, never execute or setuid.
    void finishedSetMatchesGnuSplit_data()
    {
        // The expected mode is the source's mode reduced to 0666 and then by the umask: 0666 with
        // umask 027 gives 0640, and 04755 with 022 gives 0644.
        QTest::addColumn<int>("sourceMode");
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("partMode");
        QTest::addColumn<int>("oldParts");
        QTest::newRow("private source") << 0600 << 022 << 0600 << 0;
        // Twelve old parts against eleven new ones: part 12 must disappear.
        QTest::newRow("readable source, longer old set") << 0644 << 022 << 0644 << 12;
        QTest::newRow("umask narrows") << 0666 << 027 << 0640 << 2;
        QTest::newRow("program with setuid") << 04755 << 022 << 0644 << 7;
        QTest::newRow("read-only source") << 0400 << 022 << 0400 << 0;
    }
    void finishedSetMatchesGnuSplit()
    {
        QFETCH(int, sourceMode);
        QFETCH(int, umask);
        QFETCH(int, partMode);
        QFETCH(int, oldParts);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 1000001);
        for (int n = 1; n <= oldParts; ++n)
            writeRandomFile(partFileName(source, n), 1000, quint32(n));
        // Set only after the file is written, as mode 0400 would stand in the way of writing it.
        QCOMPARE(::chmod(QFile::encodeName(source).constData(), mode_t(sourceMode)), 0);
        // The umask belongs to the whole process, so it is put back right after the run and before
        // the first check, since a failing check returns at once. The :: is needed because the
        // local variable hides the function.
        const mode_t saved = ::umask(mode_t(umask));
        const RunResult result = split(source, 100000);
        ::umask(saved);
        QCOMPARE(result.outcome, RunResult::Finished);
        // 1,000,001 bytes at 100,000 give ten full parts and an eleventh of a single byte.
        QCOMPARE(result.parts, 11);
        QVERIFY(gnuSplit(source, 100000, dir.filePath("gnu.dd")));
        QStringList expected{"a.bin"};
        for (int n = 1; n <= 11; ++n) {
            QVERIFY(sameContent(partFileName(source, n), partFileName(dir.filePath("gnu"), n)));
            QCOMPARE(int(modeOf(partFileName(source, n))), partMode);
            expected << QFileInfo(partFileName(source, n)).fileName()
                     << QFileInfo(partFileName(dir.filePath("gnu"), n)).fileName();
        }
        expected.sort();
        QCOMPARE(entries(dir.path()), expected);
    }

    // The text depends on more than the state of the old set: with Untouched, a stopped run says
    // that no parts were created, while a run refused at the start or finished adds nothing.
    void aftermathTexts_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("oldSet");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("stopped, kept") << int(RunResult::Stopped) << int(RunResult::None) << int(RunResult::Kept)
                                       << "Die vorhandenen Teile sind unverändert erhalten."
                                       << "The existing parts are kept unchanged.";
        QTest::newRow("failed, deleted") << int(RunResult::Failed) << int(RunResult::WriteFile)
                                         << int(RunResult::Deleted)
                                         << "Die alten Teile sind gelöscht, neue Teile gibt es nicht."
                                         << "The old parts have been deleted and there are no new parts.";
        QTest::newRow("stopped, no old set") << int(RunResult::Stopped) << int(RunResult::None)
                                             << int(RunResult::Untouched) << "Es wurden keine Teile angelegt."
                                             << "No parts were created.";
        QTest::newRow("refused before anything") << int(RunResult::Failed) << int(RunResult::InUse)
                                                 << int(RunResult::Untouched) << "" << "";
        QTest::newRow("finished") << int(RunResult::Finished) << int(RunResult::None) << int(RunResult::Untouched)
                                  << "" << "";
    }
    void aftermathTexts()
    {
        QFETCH(int, outcome);
        QFETCH(int, failure);
        QFETCH(int, oldSet);
        RunResult result;
        result.outcome = RunResult::Outcome(outcome);
        result.failure = RunResult::Failure(failure);
        result.oldSet = RunResult::OldSet(oldSet);
        QTEST(splitAftermathText(result, Language::German), "german");
        QTEST(splitAftermathText(result, Language::English), "english");
    }
};

// Uses QCoreApplication, so these tests need no display. The include below it supplies the
// meta-object code for a class declared in a source file.
QTEST_GUILESS_MAIN(TestWholeSet)
#include "tst_wholeset.moc"
