/*
 * Supplies the tests with input files, folder listings, mounts, child processes and short ways to
 * start a split or a join. Work that may hang or needs its own limits is moved to a child: one
 * helper brings back a run's result through a pipe, another only an exit code, and a third starts
 * the test program again for a single test function. The waiting helpers kill a child that exceeds
 * its time and then reap it. File writers check with QVERIFY, which on failure leaves only the
 * helper, not the calling test.
 */
#include "TestFiles.h"

#include "Folder.h"
#include "JoinJob.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "SplitJob.h"
#include "SysFile.h"
#include "Temporaries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <sys/mount.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

void writeRandomFile(const QString& path, qint64 size, quint32 seed)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QRandomGenerator random(seed);
    QByteArray block(1 << 20, Qt::Uninitialized);
    while (size > 0) {
        const qint64 n = qMin<qint64>(size, block.size());
        // The whole block is refilled even for a short tail, so with one seed a smaller file is
        // the exact beginning of a larger one.
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        QCOMPARE(file.write(block.constData(), n), n);
        size -= n;
    }
}

void writeSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.resize(size));
}

void writeHoledFile(const QString& path, qint64 size, const QList<std::pair<qint64, qint64>>& data)
{
    writeSparseFile(path, size);
    QFile file(path);
    // ReadWrite does not truncate, so the size and the holes made above survive.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QRandomGenerator random(7);
    for (const auto& [offset, length] : data) {
        QByteArray bytes(length, Qt::Uninitialized);
        // The upper bound is exclusive: values run from 1 to 255. Written data thus never looks
        // like the zeros read from a hole.
        for (char& c : bytes)
            c = char(random.bounded(1, 256));
        QVERIFY(file.seek(offset));
        QCOMPARE(file.write(bytes), length);
    }
}

qint64 allocatedBytes(const QString& path)
{
    return statusOf(path, true).allocated;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sameContent(const QString& a, const QString& b)
{
    // cmp exits with 0 only for equal files; a difference, a missing file or a cmp that cannot
    // start all give false.
    return QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), a, b}) == 0;
}

bool gnuSplit(const QString& source, qint64 partSize, const QString& prefix)
{
    return QProcess::execute(QStringLiteral("split"),
                             {QStringLiteral("-b"), QString::number(partSize), QStringLiteral("-a"),
                              QStringLiteral("4"), QStringLiteral("--numeric-suffixes=1"), source, prefix})
           == 0;
}

RunResult runInChild(const std::function<RunResult()>& job, int timeoutMs, qint64 fileLimit)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return RunResult::failed(RunResult::None, QStringLiteral("pipe"), errno);
    // The job works on a copy of the parent's memory: variables it captures by reference do not
    // change in the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (fileLimit >= 0) {
            // The default action of SIGXFSZ would kill the child at the limit, before it could
            // report the failed write.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const RunResult r = job();
        // Only these five fields travel; others, such as parts or needed, keep their defaults in
        // the parent's result. The file name goes last because it may itself contain line feeds.
        const QByteArray line = QByteArray::number(int(r.outcome)) + '\n' + QByteArray::number(int(r.failure)) + '\n'
                                + QByteArray::number(r.error) + '\n' + QByteArray::number(int(r.oldSet)) + '\n'
                                + r.fileName.toUtf8();
        [[maybe_unused]] auto written = ::write(fds[1], line.constData(), size_t(line.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray data;
    QDeadlineTimer deadline(timeoutMs);
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        pollfd wait{fds[0], POLLIN, 0};
        // Each round waits only for the time left, so interruptions do not extend the deadline. A
        // negative value would make poll wait for ever.
        const int ready = ::poll(&wait, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        // Returns 0 once no write end is open. The parent has closed its own copy, so the child's
        // exit ends the loop.
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        data.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (timedOut)
        return RunResult::failed(RunResult::None, QStringLiteral("timed out"), 0);
    const QList<QByteArray> fields = data.split('\n');
    RunResult r;
    // A child that died early sent nothing, which splits into one empty field. The error is then
    // the raw wait status, for example 9 after SIGKILL.
    if (fields.size() < 5)
        return RunResult::failed(RunResult::None, QStringLiteral("child died"), status);
    r.outcome = RunResult::Outcome(fields[0].toInt());
    r.failure = RunResult::Failure(fields[1].toInt());
    r.error = fields[2].toInt();
    r.oldSet = RunResult::OldSet(fields[3].toInt());
    r.fileName = QString::fromUtf8(fields.mid(4).join('\n'));
    return r;
}

bool runTool(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    // Also false when the program could not be started.
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool unmountTool(const QString& mountPoint)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (runTool("umount", {mountPoint}))
            return true;
        QThread::msleep(300);
    }
    runTool("umount", {"-l", mountPoint});
    return false;
}

bool mountSmallTmpfs(const QString& dir, const char* size)
{
    const QByteArray options = QByteArray("size=") + size;
    return ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) == 0;
}

void unmount(const QString& dir)
{
    ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

pid_t startChild(const std::function<bool()>& job)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(job() ? 0 : 1);
    return pid;
}

int waitChild(pid_t pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    // WNOHANG returns 0 while the child still runs, which leaves room to check the time every 5
    // ms.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (timer.elapsed() > timeoutMs) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        QThread::msleep(5);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ranInChild(int timeoutMs)
{
    // Set only in the environment of the child started below; without it the child would start
    // another child, and so on.
    static const char* const marker = "PARZELLO_TEST_CHILD";
    if (qEnvironmentVariableIsSet(marker))
        return false;
    // QTest takes "function:tag" as an argument and runs just that data row.
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += u':' + QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {function});
    const bool finished = child.waitForFinished(timeoutMs);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        qWarning("%s", output.constData());
        QTest::qFail(finished ? "the test failed in its child process" : "the test hung in its child process",
                     __FILE__, __LINE__);
    }
    // True after a failure too: the verdict is already recorded, and the caller must not run the
    // body here.
    return true;
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

CopyOptions slowCopy(qint64 bufferSize)
{
    CopyOptions slow;
    slow.allowKernelCopy = false;
    slow.bufferSize = bufferSize;
    return slow;
}

CopyOptions readWriteCopy()
{
    CopyOptions options;
    options.allowKernelCopy = false;
    return options;
}

RunResult runSplit(const QString& source, qint64 partSize, const CopyOptions& copy)
{
    RunControl control;
    return splitFile({source, partSize, copy}, control);
}

RunResult runJoin(const QString& result, const CopyOptions& copy)
{
    RunControl control;
    return joinParts(joinRequestFor(result, surveySet(result), copy), control);
}

QStringList setNames(const QString& base)
{
    QStringList names;
    for (const SetEntry& e : findSetEntries(base))
        names << QFileInfo(e.path).fileName();
    names.sort();
    return names;
}

QStringList folderEntries(const QString& folder)
{
    // System adds named pipes, sockets and broken links, which AllEntries alone leaves out.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

struct stat lstatOf(const QString& path)
{
    // Zeroed first, so a path that lstat cannot read gives mode 0 instead of stray memory.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

quint32 modeOf(const QString& path)
{
    // Drops the file type and keeps the set-id and sticky bits: 0100644 becomes 0644.
    return lstatOf(path).st_mode & 07777;
}

QString temporaryPrefixFor(const QString& target)
{
    const QFileInfo info(target);
    Folder folder;
    folder.open(info.path());
    // The prefix comes from Temporaries itself, so tests follow its naming without repeating it.
    return info.dir().filePath(Temporaries(folder, info.fileName()).prefix());
}

SetLock::Status HeldSetLock::acquire(const QString& baseName)
{
    // Lets go of the earlier lock before m_folder is opened anew, so one object holds at most one
    // set, and none after a failed open.
    m_lock.release();
    const QFileInfo base(baseName);
    if (!m_folder.open(base.path()))
        return SetLock::Status::Failed;
    return m_lock.acquire(m_folder, base.fileName());
}
