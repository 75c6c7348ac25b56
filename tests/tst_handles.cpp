// Another user in a shared folder, and a disk that changes between the
// plan of a run and its steps: a run acts on the folders it opened, removes
// only what it planned on, and makes nothing readable that was private.
// Cases with two users run as root and drop to others in child processes.
#include "ExitClass.h"
#include "JoinJob.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "SplitJob.h"
#include "SplitStart.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t UserA = 65534; // nobody
constexpr uid_t UserB = 65533;

bool owns(const QString& path, uid_t uid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), uid, uid) == 0 && (S_ISLNK(lstatOf(path).st_mode) || ::chmod(name.constData(), mode) == 0);
}

// Runs job as uid (and that number as group), in a child process.
RunResult asUser(uid_t uid, const std::function<RunResult()>& job)
{
    return runInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
            return RunResult::failed(RunResult::None, QStringLiteral("setresuid"), errno);
        return job();
    });
}

// Whether uid can read path: a child tries.
bool canRead(uid_t uid, const QString& path)
{
    const RunResult tried = asUser(uid, [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? RunResult() : RunResult::failed(RunResult::ReadFile, path, EACCES);
    });
    return tried.outcome == RunResult::Finished;
}

#define NEEDS_ROOT()                                                                                   \
    if (::geteuid() != 0)                                                                              \
    QSKIP("files of two users need root to set up (run as root, as CI does)")

QMap<QString, QByteArray> contentOf(const QString& folder)
{
    QMap<QString, QByteArray> content;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        content.insert(name, readFile(QDir(folder).filePath(name)));
    return content;
}
}

class TestHandles : public QObject {
    Q_OBJECT
private slots:
    // Another user renames the target folder of a split in a sticky folder
    // and puts a link to a private folder under its name, just after the
    // lock is taken or just before the parts are named. The run goes on in
    // the folder it opened: the private folder's own set of that name, and
    // the folder itself, stay as they were.
    void folderSwappedDuringSplit_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("after the lock") << int(RunStep::Locked);
        QTest::newRow("before naming") << int(RunStep::BeforeNaming);
    }
    void folderSwappedDuringSplit()
    {
        QFETCH(int, step);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("src") && QDir(dir.path()).mkpath("stk/bd") && QDir(dir.path()).mkpath("priv"));
        const QString source = dir.filePath("src/secret");
        writeRandomFile(source, 5000, 1);
        // An old set in the target, and an unrelated one in the private folder.
        writeRandomFile(dir.filePath("stk/bd/secret.dd0001"), 100, 2);
        for (int n = 1; n <= 3; ++n)
            writeRandomFile(partFileName(dir.filePath("priv/secret"), n), 100, quint32(10 + n));
        const auto privateBefore = contentOf(dir.filePath("priv"));

        SplitRequest request{source, 2000, {}, nullptr, dir.filePath("stk/bd")};
        RunControl control;
        control.between = [&](RunStep now) {
            if (int(now) != step)
                return;
            QVERIFY(QDir(dir.path()).rename("stk/bd", "stk/bd.moved"));
            QVERIFY(QFile::link(dir.filePath("priv"), dir.filePath("stk/bd")));
        };
        const RunResult result = splitFile(request, control);
        QCOMPARE(result.outcome, RunResult::Finished);
        QCOMPARE(result.parts, 3);
        QCOMPARE(contentOf(dir.filePath("priv")), privateBefore);
        QCOMPARE(folderEntries(dir.filePath("stk/bd.moved")),
                 QStringList({"secret.dd0001", "secret.dd0002", "secret.dd0003"}));
        QByteArray joined;
        for (int n = 1; n <= 3; ++n)
            joined += readFile(partFileName(dir.filePath("stk/bd.moved/secret"), n));
        QCOMPARE(joined, readFile(source));
    }

    // The same for a join that replaces a file: the result goes where the
    // run opened its folder, and the file under the swapped name stays.
    void folderSwappedDuringJoin()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("parts") && QDir(dir.path()).mkpath("stk/out") && QDir(dir.path()).mkpath("priv"));
        const QString original = dir.filePath("original");
        writeRandomFile(original, 5000, 3);
        QVERIFY(QFile::copy(original, dir.filePath("parts/q")));
        QCOMPARE(runSplit(dir.filePath("parts/q"), 2000).parts, 3);
        writeRandomFile(dir.filePath("stk/out/q"), 10, 4); // what --force replaces
        writeRandomFile(dir.filePath("priv/q"), 10, 5);
        const QByteArray privateFile = readFile(dir.filePath("priv/q"));

        JoinStart plan = planJoin(dir.filePath("parts/q"), nullptr, dir.filePath("stk/out"));
        QCOMPARE(plan.kind, JoinStart::AskBeforeReplacing);
        RunControl control;
        control.between = [&](RunStep now) {
            if (now != RunStep::BeforeNaming)
                return;
            QVERIFY(QDir(dir.path()).rename("stk/out", "stk/out.moved"));
            QVERIFY(QFile::link(dir.filePath("priv"), dir.filePath("stk/out")));
        };
        const RunResult result = joinParts(plan.request, control);
        QCOMPARE(result.outcome, RunResult::Finished);
        QCOMPARE(readFile(dir.filePath("priv/q")), privateFile);
        QCOMPARE(folderEntries(dir.filePath("priv")), QStringList({"q"}));
        QVERIFY(sameContent(dir.filePath("stk/out.moved/q"), original));
        QCOMPARE(folderEntries(dir.filePath("stk/out.moved")), QStringList({"q"}));
    }

    // User A's 0644 diary sits in A's 0700 home. User B plants a link to it
    // in a shared folder, as a part or as a source; A joins or splits that.
    // What A writes must not let B read the diary: a file reached through a
    // link gives group and others no read bits.
    void linkIntoAPrivateFolder_data()
    {
        QTest::addColumn<bool>("join");
        QTest::newRow("join of a planted part") << true;
        QTest::newRow("split of a planted source") << false;
    }
    void linkIntoAPrivateFolder()
    {
        NEEDS_ROOT();
        QFETCH(bool, join);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("home") && QDir(dir.path()).mkpath("shared"));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString diary = dir.filePath("home/diary");
        writeRandomFile(diary, 3000, 6);
        QVERIFY(owns(diary, UserA, 0644) && owns(dir.filePath("home"), UserA, 0700));
        QVERIFY(owns(dir.filePath("shared"), 0, 01777));
        QVERIFY(!canRead(UserB, diary));

        const QString planted = join ? dir.filePath("shared/y.dd0001") : dir.filePath("shared/y");
        QVERIFY(QFile::link(diary, planted));
        QVERIFY(owns(planted, UserB, 0));
        const QString base = dir.filePath("shared/y");
        const RunResult result = asUser(UserA, [&] { return join ? runJoin(base) : runSplit(base, 1000); });
        QCOMPARE(result.outcome, RunResult::Finished);
        const QStringList written = join ? QStringList{base}
                                         : QStringList{partFileName(base, 1), partFileName(base, 2), partFileName(base, 3)};
        for (const QString& file : written) {
            QCOMPARE(modeOf(file) & 0044, 0u);
            QVERIFY(!canRead(UserB, file));
            QVERIFY(canRead(UserA, file));
        }
    }

    // A file of another group, readable by that group (as /etc/shadow is by
    // shadow): parts of root's group must not hand the group's bit on to it.
    void groupReadOnlyForTheSameGroup()
    {
        NEEDS_ROOT();
        QTemporaryDir dir;
        const QString source = dir.filePath("shadow");
        writeRandomFile(source, 3000, 7);
        QVERIFY(::chown(QFile::encodeName(source).constData(), 0, UserA) == 0);
        QVERIFY(::chmod(QFile::encodeName(source).constData(), 0640) == 0);
        QCOMPARE(runSplit(source, 1000).parts, 3);
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(lstatOf(partFileName(source, n)).st_gid, ::getegid());
            QCOMPARE(modeOf(partFileName(source, n)), 0600u);
        }
        // The same group keeps its bit.
        QVERIFY(::chown(QFile::encodeName(source).constData(), 0, ::getegid()) == 0);
        QCOMPARE(runSplit(source, 1500).parts, 2);
        QCOMPARE(modeOf(partFileName(source, 1)) & 0060, 0040u);
    }

    // A splits x in a sticky folder; B plants x.dd0004 there; A splits x
    // again into more or fewer parts. A may not remove or replace B's file:
    // the split is refused naming it, before anything is written, and A's
    // set stays whole.
    void plantedPartInAStickyFolder_data()
    {
        QTest::addColumn<qint64>("partSize");
        QTest::newRow("more parts, the planted one replaced") << qint64(500);
        QTest::newRow("fewer parts, the planted one removed") << qint64(2000);
    }
    void plantedPartInAStickyFolder()
    {
        NEEDS_ROOT();
        QFETCH(qint64, partSize);
        QTemporaryDir dir;
        QVERIFY(owns(dir.path(), 0, 01777));
        const QString source = dir.filePath("x");
        writeRandomFile(source, 3000, 8);
        QVERIFY(owns(source, UserA, 0644));
        QCOMPARE(asUser(UserA, [&] { return runSplit(source, 1000); }).outcome, RunResult::Finished);
        const QString planted = partFileName(source, 4);
        writeRandomFile(planted, 10, 9);
        QVERIFY(owns(planted, UserB, 0644));
        const auto before = contentOf(dir.path());

        const RunResult again = asUser(UserA, [&] { return runSplit(source, partSize); });
        QCOMPARE(again.failure, RunResult::InTheWay);
        QCOMPARE(again.fileName, planted);
        QCOMPARE(contentOf(dir.path()), before);
        // The plan says the same at Start.
        const RunResult planned = asUser(UserA, [&] {
            const SplitStart plan = planSplit({source, QString(), 0, 0, QString::number(partSize), 0}, QString());
            return plan.kind == SplitStart::Refused ? plan.refusal : RunResult();
        });
        QCOMPARE(planned.failure, RunResult::InTheWay);
        QCOMPARE(planned.fileName, planted);
    }

    // Root's split removes its own leftover temporaries of a set, never
    // another user's file under such a name.
    void anotherUsersTemporaryStays()
    {
        NEEDS_ROOT();
        QTemporaryDir dir;
        const QString source = dir.filePath("x");
        writeRandomFile(source, 3000);
        const QString theirs = dir.filePath(".x.abc-0001.parzello-tmp");
        const QString ours = dir.filePath(".x.abd-0001.parzello-tmp");
        writeRandomFile(theirs, 10);
        writeRandomFile(ours, 10);
        QVERIFY(owns(theirs, UserA, 0600));
        QCOMPARE(runSplit(source, 1000).outcome, RunResult::Finished);
        QVERIFY(QFile::exists(theirs));
        QVERIFY(!QFile::exists(ours));
    }

    // A file that appears under the result's name while a join runs, or a
    // file being replaced that is written to meanwhile, is not what the
    // user agreed to replace: it stays, and the join fails as changed.
    void destinationChangedDuringJoin_data()
    {
        QTest::addColumn<bool>("existedAtStart");
        QTest::addColumn<bool>("beforeTheRun");
        QTest::newRow("a file appears") << false << false;
        QTest::newRow("a file appears between Start and the run") << false << true;
        QTest::newRow("the file to replace is rewritten") << true << false;
        QTest::newRow("the file to replace is rewritten before the run") << true << true;
    }
    void destinationChangedDuringJoin()
    {
        QFETCH(bool, existedAtStart);
        QFETCH(bool, beforeTheRun);
        QTemporaryDir dir;
        const QString base = dir.filePath("r");
        writeRandomFile(base, 5000, 1);
        QCOMPARE(runSplit(base, 2000).parts, 3);
        if (existedAtStart)
            writeRandomFile(base, 10, 2);
        else
            QVERIFY(QFile::remove(base));
        const JoinStart plan = planJoin(base, nullptr, QString());
        QCOMPARE(plan.kind, existedAtStart ? JoinStart::AskBeforeReplacing : JoinStart::Run);
        RunControl control;
        if (beforeTheRun)
            writeRandomFile(base, 9, 3); // "IMPORTANT"
        else
            control.between = [&](RunStep now) {
                if (now == RunStep::BeforeNaming)
                    writeRandomFile(base, 9, 3);
            };
        const RunResult result = joinParts(plan.request, control);
        QCOMPARE(result.failure, RunResult::Changed);
        QCOMPARE(exitClassOf(result), ExitClass::Failed);
        QCOMPARE(result.fileName, base);
        QCOMPARE(readFile(base).size(), 9);
        QCOMPARE(folderEntries(dir.path()), QStringList({"r", "r.dd0001", "r.dd0002", "r.dd0003"}));
    }

    // A part written to in place after it was copied is no longer the one
    // joined: delete-after-join leaves it, and says how many it left.
    void partWrittenAfterItsCopyStays()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("d");
        writeRandomFile(base, 5000, 1);
        const QByteArray original = readFile(base);
        QCOMPARE(runSplit(base, 2000).parts, 3);
        QVERIFY(QFile::remove(base));
        const JoinStart plan = planJoin(base, nullptr, QString(), {}, nullptr, true);
        QCOMPARE(plan.kind, JoinStart::Run);
        RunControl control;
        control.between = [&](RunStep now) {
            if (now != RunStep::BeforeNaming)
                return;
            QFile part(partFileName(base, 1));
            QVERIFY(part.open(QIODevice::ReadWrite) && part.write("NEWDATA") == 7);
        };
        const RunResult result = joinParts(plan.request, control);
        QCOMPARE(result.outcome, RunResult::Finished);
        QCOMPARE(result.keptParts, 1);
        QCOMPARE(readFile(base), original);
        QCOMPARE(folderEntries(dir.path()), QStringList({"d", "d.dd0001"}));
        QVERIFY(readFile(partFileName(base, 1)).startsWith("NEWDATA"));
    }

    // Parts that are hard links of each other are one file: deleting the
    // first name moves the change time of the others, which is no change.
    void hardLinkedPartsAllDeleted()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("x");
        writeRandomFile(partFileName(base, 1), 4, 1);
        QCOMPARE(::link(QFile::encodeName(partFileName(base, 1)).constData(),
                        QFile::encodeName(partFileName(base, 2)).constData()),
                 0);
        writeRandomFile(partFileName(base, 3), 2, 2);
        const JoinStart plan = planJoin(base, nullptr, QString(), {}, nullptr, true);
        RunControl control;
        const RunResult result = joinParts(plan.request, control);
        QCOMPARE(result.outcome, RunResult::Finished);
        QCOMPARE(result.keptParts, 0);
        QCOMPARE(folderEntries(dir.path()), QStringList({"x"}));
        QCOMPARE(readFile(base).size(), 10);
    }

    // Parts that another user owns in a sticky folder cannot be deleted by
    // this one: a join asked to delete them is refused before it writes.
    void partsOfAnotherUserNotDeletable()
    {
        NEEDS_ROOT();
        QTemporaryDir dir;
        QVERIFY(owns(dir.path(), 0, 01777));
        const QString base = dir.filePath("s");
        writeRandomFile(base, 3000, 1);
        QCOMPARE(runSplit(base, 1000).parts, 3);
        QVERIFY(QFile::remove(base));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(owns(partFileName(base, n), n == 2 ? UserB : UserA, 0644));
        const RunResult refused = asUser(UserA, [&] {
            const JoinStart plan = planJoin(base, nullptr, QString(), {}, nullptr, true);
            return plan.kind == JoinStart::Refused ? plan.refusal : RunResult();
        });
        QCOMPARE(refused.failure, RunResult::InTheWay);
        QCOMPARE(refused.fileName, partFileName(base, 2));
        QCOMPARE(folderEntries(dir.path()), QStringList({"s.dd0001", "s.dd0002", "s.dd0003"}));
    }

    // A folder nothing can be written into (read-only media) refuses the
    // run at Start, with the folder and the error, not halfway.
    void readOnlyTargetRefusedAtStart()
    {
        NEEDS_ROOT();
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("ro"));
        const QString ro = dir.filePath("ro");
        QVERIFY2(runTool("mount", {"--bind", ro, ro}) && runTool("mount", {"-o", "remount,bind,ro", ro}),
                 "mount refused a read-only bind mount");
        const auto unmountLater = qScopeGuard([&] { unmount(ro); });
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        const SplitStart plan = planSplit({source, QString(), 0, 0, "1000", 0}, ro);
        QCOMPARE(plan.kind, SplitStart::Refused);
        QCOMPARE(plan.refusal.failure, RunResult::TargetFolder);
        QCOMPARE(plan.refusal.error, EROFS);
        QCOMPARE(plan.refusal.fileName, ro);
        QCOMPARE(exitClassOf(plan.refusal), ExitClass::Refused);
    }

    // A sparse file (1 GiB, 3 MB of data) split across file systems into a
    // small tmpfs that holds an old set: the holes are kept on every copy
    // path, so the check that counts the source's blocks is right, the old
    // set goes and the new one fits.
    void sparseFileOntoASmallFileSystem()
    {
        NEEDS_ROOT();
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("stick"));
        const QString stick = dir.filePath("stick");
        QVERIFY2(mountSmallTmpfs(stick, "8m"), "mount refused a small tmpfs");
        const auto unmountLater = qScopeGuard([&] { unmount(stick); });
        const QString source = dir.filePath("big.bin");
        writeSparseFile(source, 1LL << 30);
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            for (const qint64 at : {qint64(0), qint64(300) << 20, (qint64(1) << 30) - (1 << 20)}) {
                QVERIFY(file.seek(at));
                QVERIFY(file.write(QByteArray(1 << 20, char('a' + at % 7))) == 1 << 20);
            }
        }
        // An old set of 6 MB there: no room for both sets.
        writeRandomFile(dir.filePath("stick/big.bin.dd0001"), 6 << 20, 1);
        RunControl control;
        const RunResult result = splitFile({source, 256LL << 20, {}, nullptr, stick}, control);
        QVERIFY2(result.outcome == RunResult::Finished, qPrintable(QString::number(result.error)));
        QCOMPARE(result.parts, 4);
        qint64 allocated = 0;
        for (int n = 1; n <= 4; ++n) {
            const QString part = partFileName(dir.filePath("stick/big.bin"), n);
            QCOMPARE(QFileInfo(part).size(), 256LL << 20);
            allocated += lstatOf(part).st_blocks * 512;
        }
        QVERIFY2(allocated <= 4 << 20, qPrintable(QString::number(allocated)));
        QFile part2(partFileName(dir.filePath("stick/big.bin"), 2));
        QVERIFY(part2.open(QIODevice::ReadOnly) && part2.seek((300 - 256) << 20));
        QCOMPARE(part2.read(4), QByteArray(4, char('a' + ((qint64(300) << 20) % 7))));
    }
};

QTEST_GUILESS_MAIN(TestHandles)
#include "tst_handles.moc"
