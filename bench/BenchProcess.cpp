/*
 * Runs and times other programs for the benchmarks, and turns the measured times into medians,
 * quartiles and ratios. It also makes the source files, warms the page cache, and lists, compares
 * and removes what the programs wrote. Goals gather in a list shared by the whole process until
 * printGoals prints them, so that call belongs after the last addGoal.
 */
#include "BenchProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include "PartSet.h"
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

Timed runTimed(const QStringList& argv, const QString& outFile)
{
    std::vector<QByteArray> args;
    for (const QString& a : argv)
        args.push_back(QFile::encodeName(a));
    // Pointers into args, taken once that vector is complete: growing it afterwards could move the
    // arrays and leave these dangling.
    std::vector<char*> raw;
    for (QByteArray& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outFile.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 1, QFile::encodeName(outFile).constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Every program starts with no dirty pages of an earlier one to write back.
    ::sync();
    Timed t;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    // A program that cannot be started leaves the defaults: both times 0 and exit code -1.
    if (posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0)
        return t;
    int status = 0;
    waitpid(pid, &status, 0);
    t.seconds = clock.nsecsElapsed() / 1e9;
    ::sync();
    // The clock is not restarted, so this time includes the run itself and is never below seconds.
    t.synced = clock.nsecsElapsed() / 1e9;
    // A program ended by a signal has no exit code and counts as -1, so a check for 0 fails for it
    // too.
    t.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values, not their mean: 1, 2, 3, 4
    // gives 3.
    return v.empty() ? 0 : v[v.size() / 2];
}

Spread spreadOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    // In the order median, low, high. Eight sorted values give those at indexes 4, 2 and 6; a
    // single value gives itself three times.
    return {v[v.size() / 2], v[v.size() / 4], v[(v.size() * 3) / 4]};
}

// Stops at the end of the shorter list. A zero divisor, as from a program that never started,
// gives 0 instead of infinity.
std::vector<double> ratiosOf(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    return r;
}

std::string spreadText(const Spread& s)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", s.median, s.low, s.high);
    return text;
}

QString option(const QStringList& args, const QString& name, const QString& fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

namespace {
// With spread false, the three figures in ratio are the same single value, and the summary prints
// it alone.
struct Goal {
    std::string what;
    Spread ratio;
    double target;
    bool spread;
};
std::vector<Goal> goals;
}

void addGoal(const std::string& what, double ratio, double target)
{
    goals.push_back({what, {ratio, ratio, ratio}, target, false});
}

void addGoal(const std::string& what, const std::vector<double>& ratios, double target)
{
    goals.push_back({what, spreadOf(ratios), target, true});
}

void printGoals()
{
    std::printf("\n== summary (round-by-round ratios: median and quartiles)\n%-62s %18s %6s\n", "", "ratio", "goal");
    for (const Goal& g : goals) {
        const std::string ratio = g.spread ? spreadText(g.ratio) : QByteArray::number(g.ratio.median, 'f', 2).toStdString();
        std::printf("%-62s %18s %6.2f  %s\n", g.what.c_str(), ratio.c_str(), g.target,
                    g.ratio.median <= g.target ? "met" : "missed");
    }
}

void makeSource(const QString& path, qint64 size, bool sparse)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (sparse) {
        file.resize(size);
        return;
    }
    QByteArray block(8 << 20, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so results are compared over equal data.
    QRandomGenerator random(42);
    for (qint64 left = size; left > 0; left -= block.size()) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        // The last block is cut to what is left: 100 MiB is twelve blocks of 8 MiB and half of a
        // thirteenth.
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    }
}

void readThrough(const QStringList& files)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const QString& path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            while (f.read(buffer.data(), buffer.size()) > 0) {
            }
    }
}

void removeSet(const QString& base)
{
    for (const SetEntry& e : findSetEntries(base))
        QFile::remove(e.path);
}

QStringList partsInOrder(const QString& base)
{
    QStringList parts;
    for (const SetEntry& e : findSetEntries(base))
        parts << e.path;
    // Sorted as text, which is the order of the parts as long as their numbers are padded to one
    // width.
    std::sort(parts.begin(), parts.end());
    return parts;
}

bool identical(const QString& a, const QString& b)
{
    return runTimed({"cmp", "-s", a, b}).exitCode == 0;
}

