/*
 * Tests the naming rule for the parts of a split file and the survey that gathers them from a
 * folder. Names are checked in both directions: built from a base and a number, then read back
 * from a name, where 0 means it is no part. The table tests run once for each row of the function
 * with the same name plus _data, so the two must be renamed together. The survey tests fill a
 * temporary folder of their own, which is deleted when the test function ends.
 */
#include "PartSet.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Changes one expected result only, that of the upper-case DD row: number 1 on Windows, 0
// elsewhere.
constexpr bool nameCaseInsensitive =
#ifdef Q_OS_WIN
    true;
#else
    false;
#endif

class TestPartSet : public QObject {
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << qint64(1) << "/d/a.bin.dd0001";
        QTest::newRow("12") << qint64(12) << "/d/a.bin.dd0012";
        QTest::newRow("9999") << qint64(9999) << "/d/a.bin.dd9999";
        // Padding is a minimum width, so 10000 comes out whole with five digits. The reading side
        // gives 0 for such a name, so numbers past 9999 can be written but not found again.
        QTest::newRow("10000") << qint64(10000) << "/d/a.bin.dd10000";
    }
    void names()
    {
        QFETCH(qint64, number);
        QFETCH(QString, expected);
        QCOMPARE(partFileName("/d/a.bin", number), expected);
    }

    // Only ".dd" and four ASCII digits, 0001 to 9999, make a part.
    void partNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("first") << "a.bin.dd0001" << 1;
        QTest::newRow("last") << "a.bin.dd9999" << 9999;
        QTest::newRow("hidden base") << ".a.dd0042" << 42;
        // With nothing before ".dd" there is no base, so the result is 0 even though the digits
        // are valid; the hidden name above has the base ".a".
        QTest::newRow("no base") << ".dd0001" << 0;
        QTest::newRow("number 0000") << "a.bin.dd0000" << 0;
        QTest::newRow("five digits") << "a.bin.dd10000" << 0;
        QTest::newRow("log") << "disk.dd.log" << 0;
        QTest::newRow("bak") << "disk.dd.bak" << 0;
        QTest::newRow("letters") << "disk.ddabcd" << 0;
        // The sign and the blank both fill four characters that QString::toInt would read as 1, so
        // a successful conversion is not enough to accept a name.
        QTest::newRow("sign") << "disk.dd+001" << 0;
        QTest::newRow("blank") << "disk.dd 001" << 0;
        // QChar::isDigit is true for these digits and for the full-width ones below, so the check
        // has to compare with '0' to '9'.
        QTest::newRow("Arabic-Indic digits") << QString("disk.dd\u0661\u0662\u0663\u0664") << 0;
        QTest::newRow("full-width digits") << QString("disk.dd\uFF10\uFF10\uFF10\uFF11") << 0;
        QTest::newRow("DD upper case") << "disk.DD0001" << (nameCaseInsensitive ? 1 : 0);
    }
    void partNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(partNumberOf(name), number);
        // Both functions must agree on every row: a name looks like a part exactly when its number
        // is above 0.
        QCOMPARE(looksLikePartName(name), number > 0);
    }

    // Names are compared literally: a base's wildcard characters never widen the set.
    void membership_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("member");
        QTest::newRow("first part") << "a.bin.dd0001" << "a.bin" << true;
        QTest::newRow("last part") << "a.bin.dd9999" << "a.bin" << true;
        QTest::newRow("four letters") << "a.bin.ddcopy" << "a.bin" << false;
        QTest::newRow("number 0000") << "a.bin.dd0000" << "a.bin" << false;
        QTest::newRow("log beside the set") << "a.bin.dd.log" << "a.bin" << false;
        // This is part 1 of the base "a.bin.dd". Matching only the start "a.bin.dd" would wrongly
        // take it in.
        QTest::newRow("part of a longer base") << "a.bin.dd.dd0001" << "a.bin" << false;
        QTest::newRow("five digits") << "a.bin.dd10000" << "a.bin" << false;
        QTest::newRow("three characters") << "a.bin.dd001" << "a.bin" << false;
        QTest::newRow("other base") << "b.bin.dd0001" << "a.bin" << false;
        // As a wildcard pattern, "a*.dd0001" would match this entry too.
        QTest::newRow("star base, other file") << "ab.dd0001" << "a*" << false;
        QTest::newRow("star base, own part") << "a*.dd0001" << "a*" << true;
        QTest::newRow("question base, other file") << "xy.dd0001" << "x?" << false;
        QTest::newRow("bracket base, other file") << "a.dd0001" << "[ab]" << false;
        // Expected false on every platform, unlike the upper-case DD row of partNumbers.
        QTest::newRow("case differs") << "A.BIN.dd0001" << "a.bin" << false;
    }
    void membership()
    {
        QFETCH(QString, entry);
        QFETCH(QString, base);
        QFETCH(bool, member);
        QCOMPARE(isSetMember(entry, base), member);
    }

    // Every kind of part counts, hidden ones and directories included; names
    // that only look like parts do not.
    void survey()
    {
        // The files that must not count have sizes different from each other, so a single one
        // wrongly added shows in the total: 1507 would point to ".ddcopy".
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base + ".dd0001", 1000);
        writeRandomFile(base + ".dd0002", 500);
        writeRandomFile(base + ".ddcopy", 7);
        QVERIFY(QDir(dir.path()).mkdir("a.bin.dd0009"));
        writeRandomFile(dir.filePath(".h.dd0001"), 3);
        writeRandomFile(dir.filePath("ab.dd0001"), 11);
        writeRandomFile(base + ".dd10000", 13);
        writeRandomFile(base + ".dd0000", 17);
        writeRandomFile(base + ".dd.log", 19);
        const SetSurvey set = surveySet(base);
        // The three are parts 1, 2 and the directory 9. The directory adds nothing to the size,
        // which stays 1000 + 500.
        QCOMPARE(set.count, 3);
        QCOMPARE(set.totalSize, 1500);
        // A directory listing that leaves out hidden entries would give 0 here.
        QCOMPARE(surveySet(dir.filePath(".h")).count, 1);
        QCOMPARE(surveySet(dir.filePath("a*")).count, 0);
        QCOMPARE(surveySet(dir.filePath("")).count, 0);
    }

    // What each entry leads to, looked up only for the members: a pipe, a
    // device or a link to a folder is none of the join's business to read.
    void entryKinds()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base + ".dd0001", 1000);
        // Links are followed for kind and size: this one counts as a regular file and adds its
        // target's 1000 bytes again, hence the total of 2000.
        QVERIFY(QFile::link(base + ".dd0001", base + ".dd0002"));
        QVERIFY(makeFifo(base + ".dd0003"));
        QVERIFY(QFile::link("/dev/zero", base + ".dd0004"));
        QVERIFY(QDir(dir.path()).mkdir("a.bin.dd0005"));
        // A link to a folder is Other, while the real folder above is Directory.
        QVERIFY(QFile::link(dir.path(), base + ".dd0006"));
        // The target does not exist, yet the entry still counts as a member.
        QVERIFY(QFile::link(dir.filePath("nothing"), base + ".dd0007"));
        const SetSurvey set = surveySet(base);
        QCOMPARE(set.count, 7);
        QCOMPARE(set.totalSize, 2000);
        QList<SetEntry::Kind> kinds;
        for (const SetEntry& e : set.entries)
            kinds << e.kind;
        using K = SetEntry::Kind;
        // The list is compared in order, so the entries must come sorted by part number, 1 to 7.
        QCOMPARE(kinds, QList<K>({K::RegularFile, K::RegularFile, K::Other, K::Other, K::Directory, K::Other, K::Other}));
        // The path stays that of the link itself; only the size comes from the target.
        QCOMPARE(set.entries[1].path, base + ".dd0002");
        QCOMPARE(set.entries[1].size, 1000);
    }
};

QTEST_GUILESS_MAIN(TestPartSet)
#include "tst_partset.moc"
