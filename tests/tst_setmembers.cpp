// Files beside a set that only look like parts: a split's removal of the old
// set, the survey and the join leave them alone and do not count them.
#include "JoinJob.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "SplitJob.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QStringList Lookalikes = {"disk.dd.log", "disk.dd.bak", "disk.dd0000", "disk.ddabcd", "disk.dd10000"};

// Each look-alike gets its own size and bytes, so a swap shows too.
void writeLookalike(const QString& path, int index)
{
    writeRandomFile(path, 100 + index, quint32(10 + index));
}

void writeLookalikes(const QTemporaryDir& dir)
{
    for (int i = 0; i < Lookalikes.size(); ++i)
        writeLookalike(dir.filePath(Lookalikes[i]), i);
}

void verifyLookalikesKept(const QTemporaryDir& dir)
{
    const QString expected = dir.filePath("expected");
    for (int i = 0; i < Lookalikes.size(); ++i) {
        writeLookalike(expected, i);
        QVERIFY2(sameContent(dir.filePath(Lookalikes[i]), expected), qPrintable(Lookalikes[i]));
    }
}
}

class TestSetMembers : public QObject {
    Q_OBJECT
private slots:
    // A split over an old set of five parts deletes those five, writes
    // three, and leaves every look-alike as it was.
    void splitKeepsLookalikes()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("disk");
        writeRandomFile(source, 2500);
        for (int n = 1; n <= 5; ++n)
            writeRandomFile(partFileName(source, n), 50);
        writeLookalikes(dir);

        SplitRequest request;
        request.source = source;
        request.maxPartSize = 1000;
        RunControl control;
        const RunResult result = splitFile(request, control);
        QCOMPARE(result.outcome, RunResult::Finished);
        QVERIFY(QFile::exists(partFileName(source, 3)));
        QVERIFY(!QFile::exists(partFileName(source, 4)));
        verifyLookalikesKept(dir);

        const SetSurvey survey = surveySet(source);
        QCOMPARE(survey.count, 3);
        QCOMPARE(survey.totalSize, 2500);
    }

    // A whole 3-part set with look-alikes beside it joins as three parts.
    void joinIgnoresLookalikes()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("source");
        writeRandomFile(source, 2500);
        const QString result = dir.filePath("disk");
        QVERIFY(gnuSplit(source, 1000, result + ".dd"));
        writeLookalikes(dir);

        const SetSurvey survey = surveySet(result);
        QCOMPARE(survey.count, 3);
        QCOMPARE(survey.totalSize, 2500);
        QCOMPARE(missingPartRefusal(result, survey).outcome, RunResult::Finished);
        RunControl control;
        const RunResult run = joinParts(joinRequestFor(result, survey), control);
        QCOMPARE(run.outcome, RunResult::Finished);
        QVERIFY(sameContent(result, source));
        verifyLookalikesKept(dir);
    }
};

QTEST_GUILESS_MAIN(TestSetMembers)
#include "tst_setmembers.moc"
