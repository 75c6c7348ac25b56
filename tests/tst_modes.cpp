// Who may read what a run writes: parts, results and temporaries are never
// more readable than the data they hold, nothing carries setuid, and the
// lock file of a shared folder is nobody's lever. Cases with two users run
// as root and drop to nobody in a child process.
#include "JoinJob.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "SetLock.h"
#include "SplitJob.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;

void setMode(const QString& path, mode_t mode)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

void giveTo(const QString& path, uid_t uid)
{
    QVERIFY(::lchown(QFile::encodeName(path).constData(), uid, uid) == 0);
}

// Runs job as the user nobody, in a child process.
RunResult asNobody(const std::function<RunResult()>& job)
{
    return runInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0
            || ::setresuid(Nobody, Nobody, Nobody) != 0)
            return RunResult::failed(RunResult::None, QStringLiteral("setresuid"), errno);
        return job();
    });
}

#define NEEDS_ROOT()                                                                                   \
    if (::geteuid() != 0)                                                                              \
    QSKIP("files of two users need root to set up (run as root, as CI does)")

// A folder as /tmp is: anyone may create files, only owners remove them.
void makeShared(const QTemporaryDir& dir)
{
    setMode(dir.path(), 01777);
}
}

class TestModes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ::umask(022);
    }

    // Parts get the source's read and write bits as the umask lets them,
    // never more, never execute or special bits.
    void splitParts_data()
    {
        QTest::addColumn<uint>("sourceMode");
        QTest::addColumn<uint>("umask");
        QTest::addColumn<uint>("partMode");
        QTest::newRow("private source") << 0600u << 022u << 0600u;
        QTest::newRow("public source") << 0644u << 022u << 0644u;
        QTest::newRow("group source, strict umask") << 0660u << 027u << 0640u;
        QTest::newRow("setuid program") << 04755u << 022u << 0644u;
    }
    void splitParts()
    {
        QFETCH(uint, sourceMode);
        QFETCH(uint, umask);
        QFETCH(uint, partMode);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        setMode(source, sourceMode);
        ::umask(umask);
        const RunResult result = runSplit(source, 1000);
        ::umask(022);
        QCOMPARE(result.outcome, RunResult::Finished);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(modeOf(partFileName(source, n)), partMode);
    }

    // A new result gets what a new file gets, narrowed to the read and
    // write bits every part has (its target's, for a link at a part's
    // name); a part reached through a link gives group and others nothing,
    // as its target's folder may be what kept it private.
    void joinNewResult_data()
    {
        QTest::addColumn<uint>("firstPart");
        QTest::addColumn<uint>("secondPart");
        QTest::addColumn<bool>("secondLinked");
        QTest::addColumn<uint>("resultMode");
        QTest::newRow("public parts") << 0644u << 0644u << false << 0644u;
        QTest::newRow("public parts, one through a link") << 0644u << 0644u << true << 0600u;
        QTest::newRow("private parts") << 0600u << 0600u << false << 0600u;
        QTest::newRow("one private part through a link") << 0644u << 0600u << true << 0600u;
        QTest::newRow("executable parts") << 0755u << 0755u << false << 0644u;
    }
    void joinNewResult()
    {
        QFETCH(uint, firstPart);
        QFETCH(uint, secondPart);
        QFETCH(bool, secondLinked);
        QFETCH(uint, resultMode);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(partFileName(base, 1), 1000, 1);
        writeRandomFile(dir.filePath("elsewhere"), 1000, 2);
        if (secondLinked)
            QVERIFY(QFile::link(dir.filePath("elsewhere"), partFileName(base, 2)));
        else
            QVERIFY(QFile::rename(dir.filePath("elsewhere"), partFileName(base, 2)));
        setMode(partFileName(base, 1), firstPart);
        setMode(secondLinked ? dir.filePath("elsewhere") : partFileName(base, 2), secondPart);
        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        QCOMPARE(modeOf(base), resultMode);
    }

    // Root joins in a folder of nobody's, over a file of nobody's. The old
    // file's owner stays only where that owner could read every part; its
    // execute bits stay, its setuid bit never does.
    void rootReplacesAUsersFile_data()
    {
        QTest::addColumn<bool>("partIsRoots");
        QTest::addColumn<uint>("oldMode");
        QTest::addColumn<uint>("resultMode");
        QTest::addColumn<uint>("resultOwner");
        // A setuid copy of a program made by nobody must not become root's.
        QTest::newRow("setuid program of nobody's") << false << 04755u << 0755u << uint(Nobody);
        // A link to a private file of root's (like /etc/shadow) among the parts.
        QTest::newRow("part links to root's private file") << true << 0644u << 0600u << 0u;
    }
    void rootReplacesAUsersFile()
    {
        NEEDS_ROOT();
        QFETCH(bool, partIsRoots);
        QFETCH(uint, oldMode);
        QFETCH(uint, resultMode);
        QFETCH(uint, resultOwner);
        QTemporaryDir rootsDir, dir;
        giveTo(dir.path(), Nobody);
        const QString base = dir.filePath("x");
        writeRandomFile(base, 10);
        giveTo(base, Nobody);
        setMode(base, oldMode);
        const QString part = partFileName(base, 1);
        if (partIsRoots) {
            const QString secret = rootsDir.filePath("shadow");
            writeRandomFile(secret, 4000);
            setMode(secret, 0600);
            QVERIFY(QFile::link(secret, part));
        } else {
            writeRandomFile(part, 4000);
        }
        giveTo(part, Nobody);
        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        const struct stat result = lstatOf(base);
        QCOMPARE(uint(result.st_mode & 07777), resultMode);
        QCOMPARE(uint(result.st_uid), resultOwner);
        QVERIFY(S_ISREG(result.st_mode));
    }

    // A new result from root's private data in nobody's folder is root's
    // and private.
    void rootJoinsPrivateDataIntoAUsersFolder()
    {
        NEEDS_ROOT();
        QTemporaryDir rootsDir, dir;
        giveTo(dir.path(), Nobody);
        const QString secret = rootsDir.filePath("shadow");
        writeRandomFile(secret, 4000);
        setMode(secret, 0640);
        const QString base = dir.filePath("y");
        QVERIFY(QFile::link(secret, partFileName(base, 1)));
        giveTo(partFileName(base, 1), Nobody);
        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        const struct stat result = lstatOf(base);
        QCOMPARE(uint(result.st_uid), 0u);
        QCOMPARE(uint(result.st_mode & 0007), 0u);
    }

    // A link at the result's name is replaced, not followed: the file it
    // points to keeps its data and mode, and lends the result nothing.
    void linkAtTheResultsName()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("target");
        writeRandomFile(target, 10);
        setMode(target, 04777);
        const QString base = dir.filePath("a.bin");
        QVERIFY(QFile::link(target, base));
        writeRandomFile(partFileName(base, 1), 1000);
        setMode(partFileName(base, 1), 0600);
        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        QVERIFY(S_ISREG(lstatOf(base).st_mode));
        QCOMPARE(modeOf(base), 0600u);
        QCOMPARE(readFile(target).size(), 10);
        QCOMPARE(modeOf(target), 04777u);
    }

    // The temporary stays private while the join writes it.
    void temporaryStaysPrivate()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeRandomFile(partFileName(base, 1), 400000);
        std::atomic<quint32> seen{0};
        RunControl control;
        control.percentChanged = [&](int percent) {
            if (percent == 50) {
                for (const QString& name : folderEntries(dir.path())) {
                    if (name.endsWith(".parzello-tmp"))
                        seen = modeOf(dir.filePath(name)) | 0x10000;
                }
            }
        };
        QCOMPARE(joinParts(joinRequestFor(base, surveySet(base), slowCopy(4096)), control).outcome,
                 RunResult::Finished);
        QCOMPARE(seen.load(), 0600u | 0x10000);
        QCOMPARE(modeOf(base), 0644u);
    }

    // In a shared folder, nobody's private source gives private parts, and
    // a lock file that root made private there is named in the refusal.
    void twoUsersInASharedFolder()
    {
        NEEDS_ROOT();
        QTemporaryDir dir;
        makeShared(dir);
        const QString source = dir.filePath("x");
        writeRandomFile(source, 3000);
        giveTo(source, Nobody);
        setMode(source, 0600);
        QCOMPARE(asNobody([&] { return runSplit(source, 1000); }).outcome, RunResult::Finished);
        QCOMPARE(modeOf(partFileName(source, 1)), 0600u);
        QCOMPARE(uint(lstatOf(partFileName(source, 1)).st_uid), uint(Nobody));

        const QString lock = SetLock::lockFileName(source);
        writeRandomFile(lock, 0);
        setMode(lock, 0600);
        const RunResult refused = asNobody([&] { return runSplit(source, 1000); });
        QCOMPARE(refused.outcome, RunResult::Failed);
        QCOMPARE(refused.fileName, lock);
        QCOMPARE(refused.error, EACCES);
        QCOMPARE(setNames(source).size(), 3); // the old set was not touched
        const RunResult joinRefused = asNobody([&] { return runJoin(dir.filePath("x")); });
        QCOMPARE(joinRefused.fileName, lock);
        QCOMPARE(joinRefused.error, EACCES);
    }

    // Root joining in nobody's folder removes no file of nobody's, not even
    // one named like a temporary of a killed join or an empty lock file.
    void othersFilesUnderOurNames()
    {
        NEEDS_ROOT();
        QTemporaryDir dir;
        giveTo(dir.path(), Nobody);
        const QString base = dir.filePath("x");
        writeRandomFile(partFileName(base, 1), 1000);
        const QString planted = temporaryPrefixFor(base) + "abc.parzello-tmp";
        const QString lock = SetLock::lockFileName(base);
        for (const QString& name : {planted, lock}) {
            writeRandomFile(name, 0);
            giveTo(name, Nobody);
        }
        QCOMPARE(runJoin(base).outcome, RunResult::Finished);
        QVERIFY(QFile::exists(planted));
        QVERIFY(QFile::exists(lock));
    }

    // A user's own file under the lock file's name is used as a lock, and
    // keeps its data and its mode.
    void ownFileUnderTheLockName()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("x");
        writeRandomFile(source, 3000);
        const QString lock = SetLock::lockFileName(source);
        writeRandomFile(lock, 50);
        setMode(lock, 0600);
        QCOMPARE(runSplit(source, 1000).outcome, RunResult::Finished);
        QCOMPARE(modeOf(lock), 0600u);
        QCOMPARE(readFile(lock).size(), 50);
    }

    // A source rewritten in place during a slow split, same size, with its
    // modification time set back, is noticed by its change time.
    void rewrittenSourceWithTimeSetBack()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 300000, 1);
        const struct stat before = lstatOf(source);
        std::atomic<bool> rewritten{false};
        RunControl control;
        control.percentChanged = [&](int percent) {
            if (percent != 30 || rewritten)
                return;
            const int fd = ::open(QFile::encodeName(source).constData(), O_WRONLY);
            const QByteArray other(300000, 'z');
            const bool wrote = ::pwrite(fd, other.constData(), size_t(other.size()), 0) == other.size();
            const timespec times[2] = {before.st_atim, before.st_mtim};
            rewritten = wrote && ::futimens(fd, times) == 0;
            ::close(fd);
        };
        const RunResult result = splitFile({source, 100000, slowCopy(512)}, control);
        QVERIFY(rewritten);
        QCOMPARE(lstatOf(source).st_size, before.st_size);
        QCOMPARE(lstatOf(source).st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(result.failure, RunResult::Changed);
    }
};

QTEST_GUILESS_MAIN(TestModes)
#include "tst_modes.moc"
