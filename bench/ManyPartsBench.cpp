// 100 MiB into 8 534 parts of 12 KiB, 1 GiB into 1 000 and into 9 999
// parts, each split with the source just read (so the writing and the flush
// are what is timed), Parzello to its exit against `split -b` followed by
// `sync`, the programs taking turns at going first.
#include "ManyPartsBench.h"

#include "BenchProcess.h"
#include "LoopTargets.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Sizes in bytes; the last part may be shorter. 104857600 / 12288 is 8533.3, hence 8 534 parts.
struct ManyParts {
    const char* name;
    qint64 size;
    qint64 part;
};
// Part sizes that give exactly these counts.
const ManyParts Cases[] = {
    {"100 MiB in 8 534 parts", 100LL << 20, 12 << 10},
    {"1 GiB in 1 000 parts", 1LL << 30, 1073742},
    {"1 GiB in 9 999 parts", 1LL << 30, 107385},
};

// The name is also the key of the time tables below, and "split -b" and "baseline --split" are
// looked up there literally, so a renamed contender must be renamed in those places too.
struct Contender {
    std::string name;
    QStringList argv;
};
}

// Returns false once a run fails or its parts differ from the source. A target that cannot be
// mounted is skipped and does not count as a failure.
bool manyPartsCase(const ManyPartsSetup& s, const QTemporaryDir& scratch)
{
    std::printf("\n== many parts: splits into thousands of parts against split -b && sync, %d rounds\n", s.rounds);
    const QString src = scratch.filePath("many-src");
    QDir().mkpath(src);
    bool ok = true;
    for (const QString& type : s.targets) {
        const bool here = type == "here";
        const QString mnt = here ? scratch.filePath("many-here") : scratch.filePath("many-" + type);
        // "here" is a plain folder in the scratch directory and needs no root. Other targets get
        // 2.5 GiB, room for the largest case because sets are removed after each run.
        if (here) {
            QDir().mkpath(mnt);
        } else if (::geteuid() != 0 || !mountTarget(type, scratch.path(), mnt, (5LL << 30) / 2)) {
            std::printf("%s: cannot make and mount it here (root needed), skipped\n", qPrintable(type));
            continue;
        }
        for (const ManyParts& m : Cases) {
            const QString source = src + "/data.bin";
            // The source lies in the scratch folder, outside the mounted target, so that target's
            // device sees the parts being written and not the source.
            makeSource(source, m.size);
            const QString base = mnt + "/data.bin";
            const QString part = QString::number(m.part);
            // Four digits counted from 1 reach 9999, just enough for the largest case.
            std::vector<Contender> contenders{
                {"split -b", {"split", "-b", part, "-a", "4", "--numeric-suffixes=1", source, mnt + "/gnu.dd"}},
                {"parzello --split", {s.parzello, "--split", source, "--size", part, "--into", mnt, "--quiet"}}};
            if (!s.baseline.isEmpty())
                contenders.push_back({"baseline --split", {s.baseline, "--split", source, "--size", part, "--into", mnt, "--quiet"}});
            std::map<std::string, std::vector<double>> exited, synced;
            for (int round = 1; round <= s.rounds; ++round) {
                // Rotates who goes first: with three contenders, rounds 1, 2 and 3 start with
                // indexes 0, 1 and 2, and round 4 with 0 again.
                const size_t first = size_t(round - 1) % contenders.size();
                for (size_t i = 0; i < contenders.size(); ++i) {
                    const Contender& c = contenders[(first + i) % contenders.size()];
                    readThrough({source});
                    const Timed t = runTimed(c.argv);
                    if (t.exitCode != 0) {
                        std::printf("  %s failed (exit %d)\n", c.name.c_str(), t.exitCode);
                        ok = false;
                    }
                    // Recorded even for a failed run, so that index i means the same round in each
                    // list, as ratiosOf expects.
                    exited[c.name].push_back(t.seconds);
                    synced[c.name].push_back(t.synced);
                    // Checked in the last round alone, after the timing, since it reads the whole
                    // set back. The output of split is the yardstick and is not compared.
                    if (round == s.rounds && c.name != "split -b") {
                        const QStringList parts = partsInOrder(base);
                        // The first word after the script becomes $0, the source, and the parts
                        // become "$@". The exit code is that of cmp, the last command in the pipe.
                        const bool same = runTimed(QStringList{"sh", "-c", "cat \"$@\" | cmp -s - \"$0\"", source}
                                                   + parts).exitCode == 0;
                        if (!same)
                            std::printf("  %s: the parts DIFFER from the source\n", c.name.c_str());
                        ok = ok && same;
                    }
                    // Both names are cleared whichever program ran, so the next one starts without
                    // old parts and the target does not fill up.
                    removeSet(base);
                    removeSet(mnt + "/gnu");
                }
                std::fflush(stdout);
            }
            std::printf("\n%s, %s: medians; Parzello to its exit against split -b && sync, round by round "
                        "(median and quartiles)\n",
                        m.name, qPrintable(type));
            std::printf("  %-22s %8s %8s %18s %18s\n", "", "exit s", "synced s", "/ split -b && sync", "/ baseline");
            for (const Contender& c : contenders) {
                // Asks with count first, because operator[] would add an empty entry for a
                // baseline that never ran.
                const std::string against =
                    exited.count("baseline --split")
                        ? spreadText(spreadOf(ratiosOf(exited[c.name], exited["baseline --split"])))
                        : "-";
                std::printf("  %-22s %8.3f %8.3f %18s %18s\n", c.name.c_str(), median(exited[c.name]),
                            median(synced[c.name]),
                            spreadText(spreadOf(ratiosOf(exited[c.name], synced["split -b"]))).c_str(),
                            against.c_str());
            }
            // Met when the median ratio is at most 1.2: 1.1 s to Parzello's exit against 1.0 s for
            // split with its sync passes, 1.3 s does not.
            addGoal(std::string("many parts, ") + m.name + " into " + type.toStdString() + ": / split -b && sync",
                    ratiosOf(exited["parzello --split"], synced["split -b"]), 1.2);
            QFile::remove(source);
        }
        if (!here)
            unmountTarget(type, scratch.path(), mnt);
    }
    return ok;
}
