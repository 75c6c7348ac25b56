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

#include <QDir>
#include <QFile>
#include <QProcess>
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

bool mountTarget(const QString& type, const QString& scratch, const QString& mnt, qint64 bytes)
{
    QDir().mkpath(mnt);
    if (type == "tmpfs")
        return runTimed({"mount", "-t", "tmpfs", "-o", QString("size=%1").arg(bytes), "tmpfs", mnt}).exitCode == 0;
    const QString image = scratch + "/" + type + ".img";
    {
        // Written out in full, as a stick's blocks all exist: in a sparse
        // image each first write into a region allocates in the host's file
        // system, which made a run into a fresh region slower by chance.
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray zeros(4 << 20, '\0');
        for (qint64 done = 0; done < bytes; done += zeros.size()) {
            if (file.write(zeros.constData(), qMin<qint64>(zeros.size(), bytes - done)) < 0)
                return false;
        }
        if (!file.flush() || ::fsync(file.handle()) != 0)
            return false;
    }
    const QStringList mkfs = type == "xfs" ? QStringList{"mkfs.xfs", "-q", "-m", "reflink=1", image}
                                           : QStringList{"mkfs.ext4", "-q", "-F", image};
    return runTimed(mkfs).exitCode == 0 && runTimed({"mount", "-o", "loop", image, mnt}).exitCode == 0;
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

struct Figures {
    std::vector<double> exited, synced, written;
    double exit() const { return median(exited); }
    double sync() const { return median(synced); }
};

// MiB written to a loop-mounted file system's device so far (its write
// statistics, in sectors of 512 bytes), or -1 for one that is not.
double writtenMiB(const QString& mnt)
{
    QProcess findmnt;
    findmnt.start("findmnt", {"-no", "SOURCE", mnt});
    findmnt.waitForFinished();
    const QString device = QString::fromLocal8Bit(findmnt.readAllStandardOutput()).trimmed();
    QFile stat;
    if (device.startsWith("/dev/loop"))
        stat.setFileName("/sys/block/" + device.mid(5) + "/stat");
    if (stat.fileName().isEmpty() || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QStringList fields = QString::fromLatin1(stat.readAll()).simplified().split(' ');
    return fields.value(6).toDouble() * 512 / 1048576;
}

QString bufferName(qint64 bytes)
{
    return bytes % 1048576 == 0 ? QString("%1M").arg(bytes / 1048576) : QString("%1K").arg(bytes / 1024);
}

// Prints one phase's contenders against GNU's (the first), and returns the
// batch command's figures.
void report(const std::string& what, const std::vector<Contender>& contenders, std::map<std::string, Figures>& times)
{
    const Figures& gnu = times[contenders.front().name];
    std::printf("  %-30s %9s %9s %11s %11s %11s %10s\n", what.c_str(), "exit s", "synced s", "sync both", "neither",
                "own flush", "MiB to dev");
    for (const Contender& c : contenders) {
        const Figures& f = times[c.name];
        std::printf("  %-30s %9.3f %9.3f %11.2f %11.2f %11.2f %10s\n", c.name.c_str(), f.exit(), f.sync(),
                    f.sync() / gnu.sync(), f.exit() / gnu.exit(), f.exit() / gnu.sync(),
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
                    if (round == s.rounds && c.name == "parzello --split") {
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
            report("split into " + type.toStdString(), splits, splitTimes);
            report("join off " + type.toStdString(), joins, joinTimes);
            const std::string at = type.toStdString() + ", " + state.toStdString();
            const Figures &ours = splitTimes["parzello --split"], &gnu = splitTimes["split -b"];
            const Figures &oursJoin = joinTimes["parzello --join"], &cat = joinTimes["cat"];
            addGoal("split into " + at + ": / split -b, sync in both", ours.sync() / gnu.sync(), 1.0);
            addGoal("join off " + at + ": / cat, sync in both", oursJoin.sync() / cat.sync(), 1.0);
            addGoal("split into " + at + ": / split -b && sync", ours.exit() / gnu.sync(), 1.0);
            addGoal("join off " + at + ": / cat && sync", oursJoin.exit() / cat.sync(), 1.0);
            std::fflush(stdout);
        }
        runTimed({"umount", mnt});
        QFile::remove(scratch.path() + "/" + type + ".img");
    }
    return ok;
}
