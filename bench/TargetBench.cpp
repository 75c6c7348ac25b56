// Onto another file system and off it, as a user splits onto a stick and
// joins back from it: a source on the scratch folder's file system is split
// into a loop-mounted XFS, a loop-mounted ext4 and a tmpfs, and the set is
// joined back into the scratch folder, against `split -b` and `cat` doing the
// same. Each program is timed to its exit and again to the end of a `sync`
// after it, so one run gives the figures with a sync inside both, inside
// neither, and Parzello's own flush against GNU's tools followed by `sync`.
// The memory's state before each program:
//   cold  the page cache dropped (sync; echo 3 > /proc/sys/vm/drop_caches)
//   warm  the input just read, back to back
//   idle  a few seconds of idling first, as when a person starts a run; on a
//         virtual machine the host may take free memory back meanwhile
#include "TargetBench.h"

#include "BenchProcess.h"
#include "LoopTargets.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace {
struct Contender {
    std::string name;
    QStringList argv;
    QString out; // stdout, for cat
};

void prepare(const QString& state, const QStringList& inputs, int idleSeconds)
{
    if (state == "cold") {
        ::sync();
        QFile drop("/proc/sys/vm/drop_caches");
        if (drop.open(QIODevice::WriteOnly))
            drop.write("3\n");
    } else if (state == "warm") {
        readThrough(inputs);
    } else {
        QThread::sleep(idleSeconds);
    }
}

// One contender's times, in round order: the n-th of each contender was
// timed in the same round.
struct Figures {
    std::vector<double> exited, synced, written;
    double exit() const { return median(exited); }
    double sync() const { return median(synced); }
};

QString bufferName(qint64 bytes)
{
    return bytes % 1048576 == 0 ? QString("%1M").arg(bytes / 1048576) : QString("%1K").arg(bytes / 1024);
}

// Prints one phase's contenders against GNU's (the first): medians, and the
// round-by-round ratios with their quartiles.
void report(const std::string& what, const std::vector<Contender>& contenders, std::map<std::string, Figures>& times,
            const std::string& baseline)
{
    const Figures& gnu = times[contenders.front().name];
    std::printf("  %-26s %8s %8s %18s %18s %18s %8s\n", what.c_str(), "exit s", "synced s", "sync both",
                "own flush", "/ baseline", "MiB dev");
    for (const Contender& c : contenders) {
        const Figures& f = times[c.name];
        const std::string against = baseline.empty() || !times.count(baseline)
                                        ? "-"
                                        : spreadText(spreadOf(ratiosOf(f.exited, times[baseline].exited)));
        std::printf("  %-26s %8.3f %8.3f %18s %18s %18s %8s\n", c.name.c_str(), f.exit(), f.sync(),
                    spreadText(spreadOf(ratiosOf(f.synced, gnu.synced))).c_str(),
                    spreadText(spreadOf(ratiosOf(f.exited, gnu.synced))).c_str(), against.c_str(),
                    f.written.empty() ? "-" : QByteArray::number(median(f.written), 'f', 0).constData());
    }
}
}

bool targetsCase(const TargetBenchSetup& s, const QTemporaryDir& scratch)
{
    std::printf("\n== targets: %lld bytes split into another file system (parts of %lld bytes) and joined back, "
                "%d rounds\n",
                s.size, s.part, s.rounds);
    if (::geteuid() != 0) {
        std::printf("skipped: mounting file systems and dropping the page cache need root\n");
        return true;
    }
    const QString src = scratch.filePath("src"), back = scratch.filePath("back");
    QDir().mkpath(src);
    QDir().mkpath(back);
    const QString source = src + "/data.bin";
    makeSource(source, s.size);
    bool ok = true;
    for (const QString& type : s.targets) {
        const QString mnt = scratch.filePath("mnt-" + type);
        if (!mountTarget(type, scratch.path(), mnt, 2 * s.size + (512LL << 20))) {
            std::printf("%s: cannot make and mount it here, skipped\n", qPrintable(type));
            continue;
        }
        const QString base = mnt + "/data.bin";
        std::vector<Contender> splits{{"split -b",
                                       {"split", "-b", QString::number(s.part), "-a", "4", "--numeric-suffixes=1",
                                        source, mnt + "/gnu.dd"}}};
        std::vector<Contender> joins{{"cat", {}, back + "/cat.bin"}};
        splits.push_back({"parzello --split",
                          {s.parzello, "--split", source, "--size", QString::number(s.part), "--into", mnt, "--quiet"}});
        joins.push_back({"parzello --join", {s.parzello, "--join", base + ".dd0001", "--into", back, "--quiet"}});
        if (!s.baseline.isEmpty()) {
            splits.push_back({"baseline --split", {s.baseline, "--split", source, "--size", QString::number(s.part),
                                                   "--into", mnt, "--quiet"}});
            joins.push_back({"baseline --join", {s.baseline, "--join", base + ".dd0001", "--into", back, "--quiet"}});
        }
        for (const qint64 buffer : s.buffers) {
            const std::string name = "engine, buffer " + bufferName(buffer).toStdString();
            splits.push_back(
                {name, {s.self, "split", source, QString::number(s.part), mnt, QString::number(buffer)}, "/dev/null"});
            joins.push_back({name, {s.self, "join", base, back, QString::number(buffer)}, "/dev/null"});
        }
        for (const QString& state : s.states) {
            std::map<std::string, Figures> splitTimes, joinTimes;
            for (int round = 1; round <= s.rounds; ++round) {
                // Each round starts with another program, so none is always
                // the one that follows a large delete or a large write.
                const size_t first = size_t(round - 1) % splits.size();
                for (size_t i = 0; i < splits.size(); ++i) {
                    const Contender& c = splits[(first + i) % splits.size()];
                    prepare(state, {source}, s.idleSeconds);
                    const double before = writtenMiB(mnt);
                    const Timed t = runTimed(c.argv, c.out);
                    if (before >= 0)
                        splitTimes[c.name].written.push_back(writtenMiB(mnt) - before);
                    if (t.exitCode != 0) {
                        std::printf("  %s failed (exit %d)\n", c.name.c_str(), t.exitCode);
                        ok = false;
                    }
                    splitTimes[c.name].exited.push_back(t.seconds);
                    splitTimes[c.name].synced.push_back(t.synced);
                    if (round == s.rounds && c.name != "split -b") {
                        const QStringList parts = partsInOrder(base);
                        const bool same = runTimed(QStringList{"sh", "-c", "cat \"$@\" | cmp -s - \"$0\"", source}
                                                   + parts).exitCode == 0;
                        if (!same)
                            std::printf("  the parts DIFFER from the source\n");
                        ok = ok && same;
                    }
                    removeSet(base);
                    removeSet(mnt + "/gnu");
                }
                runTimed({s.parzello, "--split", source, "--size", QString::number(s.part), "--into", mnt, "--quiet"});
                const QStringList parts = partsInOrder(base);
                joins.front().argv = QStringList{"cat"} + parts;
                for (size_t i = 0; i < joins.size(); ++i) {
                    const Contender& c = joins[(first + i) % joins.size()];
                    prepare(state, parts, s.idleSeconds);
                    const Timed t = runTimed(c.argv, c.out);
                    if (t.exitCode != 0) {
                        std::printf("  %s failed (exit %d)\n", c.name.c_str(), t.exitCode);
                        ok = false;
                    }
                    joinTimes[c.name].exited.push_back(t.seconds);
                    joinTimes[c.name].synced.push_back(t.synced);
                    const QString result = c.name == "cat" ? c.out : back + "/data.bin";
                    if (round == s.rounds && !identical(result, source)) {
                        std::printf("  %s: the result DIFFERS from the source\n", c.name.c_str());
                        ok = false;
                    }
                    QFile::remove(result);
                }
                removeSet(base);
                std::fflush(stdout);
            }
            std::printf("\n%s, %s: medians; ratios against GNU (sync inside both, inside neither, "
                        "Parzello without sync against GNU with it)\n",
                        qPrintable(type), qPrintable(state));
            report("split into " + type.toStdString(), splits, splitTimes, s.baseline.isEmpty() ? "" : "baseline --split");
            report("join off " + type.toStdString(), joins, joinTimes, s.baseline.isEmpty() ? "" : "baseline --join");
            const std::string at = type.toStdString() + ", " + state.toStdString();
            const Figures &ours = splitTimes["parzello --split"], &gnu = splitTimes["split -b"];
            const Figures &oursJoin = joinTimes["parzello --join"], &cat = joinTimes["cat"];
            addGoal("split into " + at + ": / split -b, sync in both", ratiosOf(ours.synced, gnu.synced), 1.0);
            addGoal("join off " + at + ": / cat, sync in both", ratiosOf(oursJoin.synced, cat.synced), 1.0);
            addGoal("split into " + at + ": / split -b && sync", ratiosOf(ours.exited, gnu.synced), 1.0);
            addGoal("join off " + at + ": / cat && sync", ratiosOf(oursJoin.exited, cat.synced), 1.0);
            std::fflush(stdout);
        }
        unmountTarget(type, scratch.path(), mnt);
    }
    return ok;
}
