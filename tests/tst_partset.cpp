#include "PartSet.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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
        QTest::newRow("10000") << qint64(10000) << "/d/a.bin.dd10000";
    }
    void names()
    {
        QFETCH(qint64, number);
        QFETCH(QString, expected);
        QCOMPARE(partFileName("/d/a.bin", number), expected);
    }

    // Names are compared literally: a base's wildcard characters never widen the set.
    void membership_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("member");
        QTest::newRow("first part") << "a.bin.dd0001" << "a.bin" << true;
        QTest::newRow("any four characters") << "a.bin.ddcopy" << "a.bin" << true;
        QTest::newRow("five digits") << "a.bin.dd10000" << "a.bin" << false;
        QTest::newRow("three characters") << "a.bin.dd001" << "a.bin" << false;
        QTest::newRow("other base") << "b.bin.dd0001" << "a.bin" << false;
        QTest::newRow("star base, other file") << "ab.dd0001" << "a*" << false;
        QTest::newRow("star base, own part") << "a*.dd0001" << "a*" << true;
        QTest::newRow("question base, other file") << "xy.dd0001" << "x?" << false;
        QTest::newRow("bracket base, other file") << "a.dd0001" << "[ab]" << false;
        QTest::newRow("case differs") << "A.BIN.dd0001" << "a.bin" << false;
    }
    void membership()
    {
        QFETCH(QString, entry);
        QFETCH(QString, base);
        QFETCH(bool, member);
        QCOMPARE(isSetMember(entry, base), member);
    }

    // Every kind of entry counts, hidden ones and directories included.
    void survey()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base + ".dd0001", 1000);
        writeRandomFile(base + ".dd0002", 500);
        writeRandomFile(base + ".ddcopy", 7);
        QVERIFY(QDir(dir.path()).mkdir("a.bin.dd0009"));
        writeRandomFile(dir.filePath(".h.dd0001"), 3);
        writeRandomFile(dir.filePath("ab.dd0001"), 11);
        writeRandomFile(base + ".dd10000", 13);
        const SetSurvey set = surveySet(base);
        QCOMPARE(set.count, 4);
        QCOMPARE(set.totalSize, 1507);
        QCOMPARE(surveySet(dir.filePath(".h")).count, 1);
        QCOMPARE(surveySet(dir.filePath("a*")).count, 0);
        QCOMPARE(surveySet(dir.filePath("")).count, 0);
    }
};

QTEST_GUILESS_MAIN(TestPartSet)
#include "tst_partset.moc"
