#include "JoinJob.h"
#include "PartSet.h"
#include "SetCheck.h"
#include "SetLock.h"
#include "SplitJob.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
bool appears(const std::function<bool()>& condition)
{
    for (int waited = 0; waited < 20000; waited += 2) {
        if (condition())
            return true;
        QThread::msleep(2);
    }
    return false;
}

QString temporaryIn(const QTemporaryDir& dir)
{
    for (const QString& name : folderEntries(dir.path())) {
        if (name.endsWith(".parzello-tmp"))
            return dir.filePath(name);
    }
    return {};
}

// A child that holds a set's lock until the parent closes the pipe.
struct LockHolder {
    int toChild[2];
    int fromChild[2];
    pid_t pid = -1;

    explicit LockHolder(const QString& base)
    {
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        pid = startChild([&] {
            ::close(toChild[1]);
            HeldSetLock lock;
            const bool held = lock.acquire(base) == SetLock::Status::Acquired;
            char c = held ? '1' : '0';
            [[maybe_unused]] auto w = ::write(fromChild[1], &c, 1);
            [[maybe_unused]] auto r = ::read(toChild[0], &c, 1); // until the parent lets go
            return held;
        });
        ::close(toChild[0]);
        ::close(fromChild[1]);
    }
    bool holding()
    {
        char c = 0;
        return pid > 0 && ::read(fromChild[0], &c, 1) == 1 && c == '1';
    }
    int finish()
    {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return waitChild(pid);
    }
};
}

class TestRunLocks : public QObject {
    Q_OBJECT
private slots:
    // The lock file fits wherever parts fit and never belongs to a set.
    void lockFileName()
    {
        const QString base = "/d/" + QString(248, u'x');
        const QString lock = SetLock::lockFileName(base);
        QVERIFY(lock.startsWith("/d/."));
        QVERIFY(QFile::encodeName(QFileInfo(lock).fileName()).size() <= 255);
        QVERIFY(!looksLikePartName(QFileInfo(lock).fileName()));
        QVERIFY(!isSetMember(QFileInfo(SetLock::lockFileName("/d/a.bin")).fileName(), ".a.bin"));
        QCOMPARE(SetLock::lockFileName("a.bin"), ".a.bin.pzlk");
    }

    // While another process holds the set, a split or join of it is refused
    // and deletes or writes nothing; once it is gone, the run goes ahead.
    void refusedWhileAnotherProcessHoldsTheSet_data()
    {
        QTest::addColumn<bool>("isSplit");
        QTest::newRow("split") << true;
        QTest::newRow("join") << false;
    }
    void refusedWhileAnotherProcessHoldsTheSet()
    {
        QFETCH(bool, isSplit);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base, 30000);
        QCOMPARE(runSplit(base, 7000).parts, 5);
        const QStringList before = folderEntries(dir.path());
        const QByteArray source = readFile(base);

        LockHolder holder(base);
        QVERIFY(holder.holding());
        const RunResult refused = isSplit ? runSplit(base, 10000) : runJoin(base);
        QCOMPARE(refused.failure, RunResult::InUse);
        QCOMPARE(refused.fileName, base);
        QCOMPARE(folderEntries(dir.path()).size(), before.size() + 1); // the holder's lock file
        QCOMPARE(readFile(base), source);
        QCOMPARE(holder.finish(), 0);

        QCOMPARE((isSplit ? runSplit(base, 10000) : runJoin(base)).outcome, RunResult::Finished);
        QCOMPARE(surveySet(base).count, isSplit ? 3 : 5);
        QCOMPARE(readFile(base), source);
        QCOMPARE(folderEntries(dir.path()), isSplit ? QStringList({"a.bin", "a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"}) : before);
    }

    // A check of the set's checksum file holds the set as a join does:
    // refused while another process holds it; while it reads, a split and a
    // join of the set are refused. It leaves no lock file.
    void checkHoldsTheSet()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base, 30000);
        SplitRequest request{base, 7000, {}};
        request.checksums = true;
        RunControl split;
        QCOMPARE(splitFile(request, split).parts, 5);
        const QStringList before = folderEntries(dir.path());

        LockHolder holder(base);
        QVERIFY(holder.holding());
        RunControl refusedControl;
        const SetCheck refused = checkSet(base, refusedControl);
        QCOMPARE(refused.refusal.failure, RunResult::InUse);
        QCOMPARE(refused.refusal.fileName, base);
        QVERIFY(refused.parts.isEmpty());
        QVERIFY(!refused.allGood());
        QCOMPARE(holder.finish(), 0);

        RunResult splitMeanwhile, joinMeanwhile;
        RunControl checking;
        checking.between = [&](RunStep step) {
            if (step != RunStep::Locked)
                return;
            splitMeanwhile = runSplit(base, 10000);
            joinMeanwhile = runJoin(base);
        };
        QVERIFY(checkSet(base, checking).allGood());
        QCOMPARE(splitMeanwhile.failure, RunResult::InUse);
        QCOMPARE(joinMeanwhile.failure, RunResult::InUse);
        QCOMPARE(folderEntries(dir.path()), before);
    }

    // A lock file left by a killed run holds nothing: the next run takes it
    // over and removes it. A file with content under that name is not ours
    // and stays as it was.
    void fileUnderTheLockName_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("left by a killed run") << 0;
        QTest::newRow("someone's own file") << 50;
    }
    void fileUnderTheLockName()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base, 3000);
        writeRandomFile(SetLock::lockFileName(base), size);
        const QByteArray before = readFile(SetLock::lockFileName(base));
        QCOMPARE(runSplit(base, 1000).outcome, RunResult::Finished);
        QStringList expected = {"a.bin", "a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"};
        if (size > 0)
            expected.prepend(".a.bin.pzlk");
        QCOMPARE(folderEntries(dir.path()), expected);
        QCOMPARE(readFile(SetLock::lockFileName(base)), before);
    }

    // A folder, a named pipe or a link under the lock file's name keeps the set from
    // being locked: the run is refused before anything is deleted or
    // written, and the message names that entry, not a part that is fine.
    void somethingElseUnderTheLockName_data()
    {
        QTest::addColumn<bool>("isSplit");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("split, folder") << true << "folder" << EISDIR;
        QTest::newRow("split, named pipe") << true << "pipe" << EEXIST;
        QTest::newRow("join, folder") << false << "folder" << EISDIR;
        QTest::newRow("join, link") << false << "link" << ELOOP;
    }
    void somethingElseUnderTheLockName()
    {
        QFETCH(bool, isSplit);
        QFETCH(QString, kind);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base, 3000);
        QCOMPARE(runSplit(base, 1000).parts, 3);
        const QString lock = SetLock::lockFileName(base);
        QVERIFY(kind == "folder" ? QDir().mkdir(lock)
                : kind == "pipe" ? makeFifo(lock)
                                 : QFile::link(dir.filePath("elsewhere"), lock));
        const QStringList before = folderEntries(dir.path());
        const QByteArray source = readFile(base);

        const RunResult refused = isSplit ? runSplit(base, 500) : runJoin(base);
        QCOMPARE(refused.outcome, RunResult::Failed);
        QCOMPARE(refused.fileName, lock);
        QCOMPARE(refused.error, error);
        QCOMPARE(folderEntries(dir.path()), before);
        QCOMPARE(readFile(base), source);
    }

    // Two real runs at once: the later one is refused and the earlier one's
    // set joins back exactly.
    void laterRunRefusedWhileOneIsWorking_data()
    {
        QTest::addColumn<bool>("firstIsSplit");
        QTest::addColumn<bool>("secondIsSplit");
        QTest::newRow("split, then a split") << true << true;
        QTest::newRow("split, then a join") << true << false;
        QTest::newRow("join, then a split") << false << true;
        QTest::newRow("join, then a join") << false << false;
    }
    void laterRunRefusedWhileOneIsWorking()
    {
        QFETCH(bool, firstIsSplit);
        QFETCH(bool, secondIsSplit);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(base, 1500000);
        QVERIFY(QFile::copy(base, dir.filePath("original")));
        QCOMPARE(runSplit(base, 600000).parts, 3);

        const pid_t child = startChild([&] {
            const RunResult r = firstIsSplit ? runSplit(base, 500000, slowCopy()) : runJoin(base, slowCopy());
            return r.outcome == RunResult::Finished;
        });
        // The first run is working once it writes.
        QVERIFY(appears([&] { return QFileInfo(temporaryIn(dir)).size() > 0; }));
        const RunResult second = secondIsSplit ? runSplit(base, 100000) : runJoin(base);
        QCOMPARE(second.failure, RunResult::InUse);
        QCOMPARE(waitChild(child), 0);

        QCOMPARE(surveySet(base).count, 3);
        QVERIFY(sameContent(base, dir.filePath("original")));
        QFile::remove(base);
        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        QVERIFY(sameContent(base, dir.filePath("original")));
        QVERIFY(temporaryIn(dir).isEmpty());
        QVERIFY(!QFileInfo::exists(SetLock::lockFileName(base)));
    }

    // A join killed mid-run leaves its temporary file (and its lock file);
    // the next join of the same result removes both.
    void killedJoinsTemporaryReclaimed()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(dir.filePath("original"), 1000000);
        QVERIFY(QFile::copy(dir.filePath("original"), base));
        QCOMPARE(runSplit(base, 300000).parts, 4);
        QVERIFY(QFile::remove(base));

        const pid_t child = startChild([&] { return runJoin(base, slowCopy()).outcome == RunResult::Finished; });
        QVERIFY(appears([&] { return QFileInfo(temporaryIn(dir)).size() > 0; }));
        ::kill(child, SIGKILL);
        QCOMPARE(waitChild(child), -1);
        const QString stray = temporaryIn(dir);
        QVERIFY(!stray.isEmpty());
        QVERIFY(QFileInfo::exists(SetLock::lockFileName(base)));

        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        QVERIFY(sameContent(base, dir.filePath("original")));
        QCOMPARE(folderEntries(dir.path()), QStringList({"a.bin", "a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003", "a.bin.dd0004",
                                            "original"}));
    }

    // Only this result's temporaries are taken: another result's, and a
    // file that merely looks alike, stay.
    void otherTemporariesStay()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a");
        writeRandomFile(base + ".dd0001", 100);
        const QStringList others = {".a.bin.abc.parzello-tmp", ".b.abc.parzello-tmp", ".a.ABC.parzello-tmp"};
        for (const QString& name : others)
            writeRandomFile(dir.filePath(name), 10);
        writeRandomFile(dir.filePath(".a.k3x9.parzello-tmp"), 10);
        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        QStringList expected = others;
        expected << "a" << "a.dd0001";
        expected.sort();
        QCOMPARE(folderEntries(dir.path()), expected);
    }
};

QTEST_GUILESS_MAIN(TestRunLocks)
#include "tst_runlocks.moc"
