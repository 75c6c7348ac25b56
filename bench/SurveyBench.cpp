// The survey of a part set in a crowded folder: a few parts among many other
// files, timed against GNU find doing the same name match, with the extra
// memory the survey takes.
//
//   parzello-bench --survey [--others N] [--rounds N] [--dir DIR]
#include "SurveyBench.h"

#include "BenchProcess.h"
#include "PartSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
qint64 statusKiB(const char* field)
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Starts a new high-water mark of resident memory (Linux 4.0 and later).
void resetPeakRss()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool touch(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}
}

int surveyBench(const QStringList& args)
{
    const int others = option(args, "--others", "200000").toInt();
    const int rounds = std::max(1, option(args, "--rounds", "7").toInt());
    QTemporaryDir scratch(option(args, "--dir", QDir::tempPath()) + "/parzello-survey-XXXXXX");
    const QString base = scratch.filePath("video.mkv");
    std::printf("survey of a 3-part set among %d other files, %d rounds, in %s\n", others, rounds,
                qPrintable(scratch.path()));
    std::fflush(stdout);
    for (int i = 0; i < others; ++i) {
        if (!touch(scratch.filePath(QStringLiteral("other-%1.dat").arg(i, 6, 10, QLatin1Char('0'))))) {
            std::printf("cannot create the other files\n");
            return 1;
        }
    }
    for (int n = 1; n <= 3; ++n)
        touch(partFileName(base, n));

    std::vector<double> ours, find;
    qint64 extraKiB = 0;
    bool right = true;
    for (int round = 0; round < rounds; ++round) {
        const qint64 before = statusKiB("VmRSS:");
        resetPeakRss();
        QElapsedTimer clock;
        clock.start();
        const SetSurvey survey = surveySet(base);
        ours.push_back(clock.nsecsElapsed() / 1e9);
        extraKiB = std::max(extraKiB, statusKiB("VmHWM:") - before);
        right = right && survey.count == 3;
        find.push_back(runTimed({"find", scratch.path(), "-maxdepth", "1", "-name", "video.mkv.dd????"}, "/dev/null")
                           .seconds);
    }

    // What a look-up of every entry costs, as the folder listings of Qt do.
    QElapsedTimer clock;
    clock.start();
    const qsizetype listed =
        QDir(scratch.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::NoSort).size();
    const double everyEntry = clock.nsecsElapsed() / 1e9;

    std::printf("\nsurvey (median):         %8.3f s   (target <= 0.200)\n", median(ours));
    std::printf("extra peak memory:       %8.1f MiB (target <= 30)\n", extraKiB / 1024.0);
    std::printf("find -name (median):     %8.3f s\n", median(find));
    std::printf("survey / find:           %8.2f\n", median(ours) / median(find));
    std::printf("a look-up per entry:     %8.3f s   (%lld entries, once, for comparison)\n", everyEntry,
                qint64(listed));
    std::printf("parts found: %s\n", right ? "3, right" : "WRONG");
    return right && median(ours) <= 0.2 && extraKiB <= 30 * 1024 ? 0 : 1;
}
