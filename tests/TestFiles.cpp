#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <sys/mount.h>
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

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sameContent(const QString& a, const QString& b)
{
    return QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), a, b}) == 0;
}

bool gnuSplit(const QString& source, qint64 partSize, const QString& prefix)
{
    return QProcess::execute(QStringLiteral("split"),
                             {QStringLiteral("-b"), QString::number(partSize), QStringLiteral("-a"),
                              QStringLiteral("4"), QStringLiteral("--numeric-suffixes=1"), source, prefix})
           == 0;
}

RunResult runWithFileSizeLimit(qint64 fileLimit, const std::function<RunResult()>& job)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return RunResult::failed(RunResult::None, QStringLiteral("pipe"), errno);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const RunResult r = job();
        const QByteArray line = QByteArray::number(int(r.outcome)) + '\n' + QByteArray::number(int(r.failure)) + '\n'
                                + QByteArray::number(r.error) + '\n' + r.fileName.toUtf8();
        [[maybe_unused]] auto written = ::write(fds[1], line.constData(), size_t(line.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray data;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        data.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const QList<QByteArray> fields = data.split('\n');
    RunResult r;
    if (fields.size() < 4)
        return RunResult::failed(RunResult::None, QStringLiteral("child died"), status);
    r.outcome = RunResult::Outcome(fields[0].toInt());
    r.failure = RunResult::Failure(fields[1].toInt());
    r.error = fields[2].toInt();
    r.fileName = QString::fromUtf8(fields[3]);
    return r;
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
