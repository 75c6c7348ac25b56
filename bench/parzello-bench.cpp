// Times Parzello against GNU split, cp and cat on the same files, interleaved
// round by round, and prints medians and ratios; `parzello-bench --help`
// says what it measures and how.
#include "BenchProcess.h"
#include "ChecksumFile.h"
#include "JoinJob.h"
#include "JoinStart.h"
#include "ManyPartsBench.h"
#include "PartSet.h"
#include "SplitJob.h"
#include "SurveyBench.h"
#include "TargetBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// With an engine word as its first argument, the program does one split or join in its own process
// and prints a line of three numbers. Otherwise it drives the cases: it starts itself, the batch
// command line and the system's tools as child processes, and Timings gathers their times by name.
// A case makes its files in the shared scratch folder, takes medians or round-by-round ratios,
// hands ratios to addGoal and returns whether the data came out right. The goals are printed once
// at the end and do not change the exit code, which depends on what the cases return.
const char* const Help = R"(Usage: parzello-bench [OPTION]...
Times Parzello against GNU split, cp and cat on the same files, the programs
taking turns round by round, and prints medians, ratios and at the end every
ratio against its goal. Not a test; the targets and reflink cases need root.

Cases (all by default, or some with --only CASE[,CASE...]):
  large     a file split and joined on the scratch folder's own file system,
            against split -b, cp and cat (the engine in a process of its own)
  small     a join of many small parts (100 MiB in 12 KiB parts: 8 534 parts),
            the batch command line and the engine against cat
  replace   a join over an existing file against one into a new name and
            against cat followed by sync --data
  reflink   a split on XFS with reflink against cp --reflink=always
  targets   a split into a loop-mounted XFS, a loop-mounted ext4 and a tmpfs
            and the join back off it, with the page cache dropped, warm and
            after idling, against split -b and cat: each program is timed to
            its exit and to the end of a sync after it
  manyparts splits into thousands of parts (100 MiB into 8 534 parts of
            12 KiB, 1 GiB into 1 000 and into 9 999 parts) on the scratch
            folder's file system and into a loop-mounted XFS and ext4 and a
            tmpfs, the source just read, against split -b && sync
  checksums a file split with its checksum file (--checksums) against the same
            split without one and against split -b && sha256sum FILE FILE.dd*,
            and the verifying join against sha256sum -c then cat; also the
            split by the kernel's copy with the parts read back for the hash,
            the other way of hashing a copy (on the large case's size)

Options:
  --parzello PATH      the batch command line (default: ../app/parzello beside
                       this program)
  --rounds N           rounds of each case (7)
  --baseline PATH      targets and manyparts: another build's batch command
                       line, timed beside this one (each round's ratio to it)
  --dir DIR            where the scratch folder goes (the temporary folder)
  --size BYTES         large and replace: the file (1 GiB; 4 GiB with --sparse)
  --part BYTES         large, replace and targets: the part size (100 MiB)
  --sparse             large: a sparse file
  --small-size BYTES   small: the set's total (100 MiB)
  --small-part BYTES   small: the part size (12 KiB)
  --reflink-size BYTES, --reflink-part BYTES   reflink: file and part (4 GiB, 1000 MiB)
  --target-size BYTES  targets: the file (1 GiB)
  --targets LIST       targets: any of xfs,ext4,tmpfs (all three); manyparts:
                       also here, the scratch folder (all four)
  --states LIST        targets: any of cold,warm,idle (all three)
  --idle SECONDS       targets: the idle state's pause before each program (5)
  --buffers LIST       targets: also the engine with each of these copy buffers
                       (bytes, comma-separated), to choose the buffer by
  --survey [--others N]   instead: a set's survey among many files (SurveyBench.cpp)
  -h, --help           this text

Engine runs (what the cases start; an engine prints its peak memory, its own
time and a join's survey time):
  parzello-bench split SOURCE PART [INTO [BUFFER]]
  parzello-bench join RESULT [INTO [BUFFER]]
  parzello-bench split-sums SOURCE PART      with the checksum file
  parzello-bench split-sums-rw SOURCE PART   the same on the read/write path
  parzello-bench join-verify RESULT          against the set's checksum file
)";

// The engine's own high-water mark of resident memory, from the kernel.
qint64 peakRssKiB()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line has the form "VmHWM:   20480 kB": dropping the six characters of the label,
        // trimming the padding and taking the first word leaves 20480.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Runs one engine in this process and prints its peak memory, its own time
// and, for a join, the part of it spent on the survey (as the window does
// before Start).
int engine(const QStringList& args)
{
    // The clock starts before the arguments are read, so the time printed at the end includes a
    // join's survey; smallPartsCase subtracts the survey again for one of its goals.
    QElapsedTimer clock;
    clock.start();
    RunControl control;
    RunResult result;
    double survey = 0;
    // After the required arguments: a target folder and a buffer size.
    CopyOptions copy;
    // args[0] is the program's path and args[1] the engine word, so this holds for split,
    // split-sums and split-sums-rw alike.
    const bool splitting = args.size() > 1 && args[1].startsWith("split");
    // The index of the first optional argument. A split has SOURCE and PART at 2 and 3, so INTO is
    // at 4 and BUFFER at 5; a join has only RESULT at 2, which puts them at 3 and 4.
    const qsizetype extra = splitting ? 4 : 3;
    // value() gives an empty string where the list is too short, so leaving INTO out needs no test
    // of its own.
    const QString into = args.value(extra);
    if (args.size() > extra + 1)
        copy.bufferSize = args[extra + 1].toLongLong();
    if (args.size() >= 4 && splitting) {
        SplitRequest request{args[2], args[3].toLongLong(), copy};
        request.targetFolder = into;
        // The prefix matches split-sums-rw too: both write the checksum file, and they differ only
        // in whether the kernel's copy is allowed.
        request.checksums = args[1].startsWith("split-sums");
        if (args[1] == "split-sums-rw")
            request.copy.allowKernelCopy = false;
        result = splitFile(request, control);
    } else if (args.size() >= 3 && args[1].startsWith("join")) {
        const SetSurvey set = surveySet(args[2]);
        // Read off the running clock, not a new one, so the survey's time is a part of the total
        // and not an addition to it.
        survey = clock.nsecsElapsed() / 1e9;
        JoinRequest request = joinRequestFor(args[2], set, copy);
        request.targetFolder = into;
        // The checksum list is read after the survey's time was taken, so its cost shows in the
        // engine's total but not in the survey figure.
        if (args[1] == "join-verify") {
            Folder folder;
            folder.open(QFileInfo(args[2]).path());
            request.checksums = readChecksumFile(folder, QFileInfo(args[2]).fileName());
        }
        result = joinParts(request, control);
    } else {
        // Too few arguments or an unfitting word end with 2 and no output line, apart from the 1
        // of a run that did not finish.
        return 2;
    }
    // Taken before peakRssKiB() reads /proc, so that reading is not part of the engine's time.
    const double seconds = clock.nsecsElapsed() / 1e9;
    // Timings::engine() reads these fields by position, split at single spaces: "20480 1.250000
    // 0.010000" is a peak of 20480 KiB, 1.25 s in all and 0.01 s of survey. Order and spacing must
    // change in both places together. A split prints 0 for the survey.
    std::printf("%lld %.6f %.6f\n", peakRssKiB(), seconds, survey);
    return result.outcome == RunResult::Finished ? 0 : 1;
}

// Times of one case: whole processes, and the engines' own.
class Timings {
public:
    // One file takes the output of each engine run in turn, so it has to be read before the next
    // run starts.
    explicit Timings(QString scratch) : m_rssFile(scratch + "/engine.txt") {}

    // Runs argv and files its times under name. A failed run is reported here but its times are
    // still added, which keeps the lists of different names in step, entry for entry; the failure
    // does not reach the case's return value from here.
    void program(const std::string& name, const QStringList& argv, const QString& out = {})
    {
        const Timed t = runTimed(argv, out);
        if (t.exitCode != 0)
            std::printf("  %s failed (exit %d)\n", name.c_str(), t.exitCode);
        m_times[name].push_back(t.seconds);
        m_synced[name].push_back(t.synced);
    }
    // An engine reports its peak memory and its own time on stdout.
    void engine(const std::string& name, const QStringList& argv)
    {
        // The run has to be over before the file is read. It also files the whole-process time, so
        // an engine has entries both there and in the engine-only maps.
        program(name, argv, m_rssFile);
        QFile f(m_rssFile);
        f.open(QIODevice::ReadOnly);
        // value() below gives an empty field where the output is short or missing, and that
        // converts to 0, so an engine that printed nothing adds zeros instead of reading past the
        // list.
        const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
        // A new name starts at 0, and the largest value of all rounds is kept, unlike the times,
        // which are reduced to medians.
        m_peak[name] = std::max(m_peak[name], fields.value(0).toLongLong());
        m_inside[name].push_back(fields.value(1).toDouble());
        m_survey[name].push_back(fields.value(2).toDouble());
    }
    // Here and in the getters below, at() throws for a name that was never timed, so the strings
    // in the goals must match those given to program() or engine() to the letter.
    double whole(const std::string& name) const { return median(m_times.at(name)); }
    // Each time in round order, for round-by-round ratios.
    const std::vector<double>& each(const std::string& name) const { return m_times.at(name); }
    // To the end of a sync after the process: its data on the disk.
    double synced(const std::string& name) const { return median(m_synced.at(name)); }
    // Only names timed through engine() have this and survey(); a name from program() alone
    // throws.
    double inside(const std::string& name) const { return median(m_inside.at(name)); }
    double survey(const std::string& name) const { return median(m_survey.at(name)); }

    void print() const
    {
        std::printf("\n%-24s %10s %10s %10s %10s %14s\n", "", "median s", "synced s", "engine s", "survey s",
                    "peak RSS MiB");
        // The map is ordered by name, so the rows come out alphabetically and not in the order the
        // programs ran.
        for (const auto& [name, list] : m_times) {
            // An entry in m_inside marks an engine run; the other programs have just the two
            // process times to show.
            if (m_inside.count(name))
                std::printf("%-24s %10.4f %10.4f %10.4f %10.4f %14.1f\n", name.c_str(), median(list), synced(name),
                            inside(name), median(m_survey.at(name)), m_peak.at(name) / 1024.0);
            else
                std::printf("%-24s %10.4f %10.4f\n", name.c_str(), median(list), synced(name));
        }
    }

private:
    QString m_rssFile;
    // The maps of lists are keyed by contender name and hold one entry per run, in the order of
    // the runs. m_times and m_synced get theirs together in program(); the other two lists and
    // m_peak are filled by engine() only.
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, std::vector<double>> m_synced;
    std::map<std::string, std::vector<double>> m_inside;
    std::map<std::string, std::vector<double>> m_survey;
    // In KiB as the kernel reports it; print() divides by 1024 for MiB.
    std::map<std::string, qint64> m_peak;
};

// A large file, split and joined, against split -b, cp and cat.
bool largeCase(const QString& self, const QTemporaryDir& scratch, qint64 size, qint64 part, bool sparse, int rounds)
{
    const QString source = scratch.filePath("source.bin");
    std::printf("\n== large: %lld bytes%s, parts of %lld bytes, %d rounds\n", size, sparse ? " (sparse)" : "", part,
                rounds);
    makeSource(source, size, sparse);
    Timings t(scratch.path());
    const QString joined = scratch.filePath("joined.bin");
    bool roundTrip = true;
    // The programs take turns at going first, so none is always the one that
    // meets the file system just after a large delete or a large write.
    for (int round = 1; round <= rounds; ++round) {
        // Odd rounds begin with Parzello: of 7 rounds it goes first in 1, 3, 5 and 7.
        const bool oursFirst = round % 2 == 1;
        const auto splitOurs = [&] { t.engine("parzello split", {self, "split", source, QString::number(part)}); };
        const auto splitTheirs = [&] {
            // The options give names from gnu.dd0001 on, the form removeSet() is then asked to
            // clear under the base name gnu. The clearing comes after program() has returned and
            // is not timed.
            t.program("split -b", {"split", "-b", QString::number(part), "-a", "4", "--numeric-suffixes=1", source,
                                   scratch.filePath("gnu.dd")});
            removeSet(scratch.filePath("gnu"));
            t.program("cp", {"cp", source, scratch.filePath("copy.bin")});
            QFile::remove(scratch.filePath("copy.bin"));
        };
        // The comma operator runs the two calls of the chosen branch from left to right, and the
        // other branch does not run.
        oursFirst ? (splitOurs(), splitTheirs()) : (splitTheirs(), splitOurs());

        // The join writes its result under the source's own name, so the source steps aside first.
        // Under its new name it is the reference both results are compared with, and it is renamed
        // back at the end of the round.
        QFile::rename(source, scratch.filePath("kept.bin"));
        // Listed once the split is done and before either join starts, so finding the parts is not
        // in cat's time, while the engine's join does its own survey inside its time.
        const QStringList catArgs = QStringList{"cat"} + partsInOrder(source);
        const auto joinOurs = [&] { t.engine("parzello join", {self, "join", source}); };
        const auto joinTheirs = [&] { t.program("cat", catArgs, joined); };
        oursFirst ? (joinOurs(), joinTheirs()) : (joinTheirs(), joinOurs());
        // Both results are checked in each round until one differs; from then on the && skips the
        // comparisons and the case stays failed.
        roundTrip = roundTrip && identical(source, scratch.filePath("kept.bin")) && identical(joined, scratch.filePath("kept.bin"));
        QFile::remove(source);
        QFile::remove(joined);
        // QFile::rename does not overwrite, so the joined file of that name has to be removed
        // before the source can have it back for the next round.
        QFile::rename(scratch.filePath("kept.bin"), source);
        removeSet(source);
        std::printf("round %d done\n", round);
        std::fflush(stdout);
    }
    t.print();
    // Each ratio here divides one median by another, and the last argument is its goal: medians of
    // 4.0 s and 5.0 s give 0.80, exactly the goal of this line.
    addGoal("large: split / split -b (whole process)", t.whole("parzello split") / t.whole("split -b"), 0.8);
    addGoal("large: split / cp (whole process)", t.whole("parzello split") / t.whole("cp"), 1.2);
    addGoal("large: join / cat (whole process)", t.whole("parzello join") / t.whole("cat"), 1.0);
    // The engine puts its parts and results on the disk before it names
    // them; GNU's tools promise that only with a sync after them.
    addGoal("large: split / split -b && sync", t.whole("parzello split") / t.synced("split -b"), 1.0);
    addGoal("large: join / cat && sync", t.whole("parzello join") / t.synced("cat"), 1.0);
    std::printf("round trip (split, join, compare): %s\n", roundTrip ? "identical" : "DIFFERENT");
    QFile::remove(source);
    // Only a wrong result fails the case; a missed goal shows in the table alone.
    return roundTrip;
}

// Writes a random source of size bytes, splits it with the engine, and keeps
// the source as kept; returns the parts in order, or nothing when the split
// failed.
std::optional<QStringList> makeSet(const QString& self, const QTemporaryDir& scratch, const QString& source,
                                   const QString& kept, qint64 size, qint64 part)
{
    makeSource(source, size, false);
    // The split runs as a process of its own but outside Timings, so making the set adds nothing
    // to the case's figures.
    if (runTimed({self, "split", source, QString::number(part)}, scratch.filePath("engine.txt")).exitCode != 0)
        return std::nullopt;
    // The parts keep the source's base name while the source itself moves away. That leaves the
    // name free for a join's result and gives the original to compare it with.
    QFile::rename(source, kept);
    return partsInOrder(source);
}

// A join of thousands of small parts against cat.
bool smallPartsCase(const QString& self, const QString& parzello, const QTemporaryDir& scratch, qint64 size, qint64 part, int rounds)
{
    const QString source = scratch.filePath("small.bin");
    const QString kept = scratch.filePath("small-kept.bin");
    const QString joined = scratch.filePath("small-joined.bin");
    std::printf("\n== small parts: a join of %lld bytes in parts of %lld bytes, %d rounds\n", size, part, rounds);
    // One set serves all the rounds, since the joins here only read the parts.
    const std::optional<QStringList> parts = makeSet(self, scratch, source, kept, size, part);
    if (!parts)
        return false;
    const QStringList catArgs = QStringList{"cat"} + *parts;
    // The first entry is the word cat, hence the minus one. With the defaults, 104857600 / 12288
    // is 8533.3, so there are 8534 parts, the last one a third full.
    std::printf("%lld parts\n", qint64(catArgs.size() - 1));
    Timings t(scratch.path());
    bool same = true;
    for (int round = 1; round <= rounds; ++round) {
        // Two joins write to the same name. The first result is compared and removed before the
        // second starts, or the engine would be replacing a file, which is the different case that
        // replaceCase measures. The second result is checked after both sides have run.
        const auto ours = [&] {
            t.program("parzello --join", {parzello, "--join", partFileName(source, 1), "--quiet"});
            same = same && identical(source, kept);
            QFile::remove(source);
            t.engine("engine join", {self, "join", source});
        };
        const auto theirs = [&] { t.program("cat", catArgs, joined); };
        round % 2 ? (ours(), theirs()) : (theirs(), ours());
        same = same && identical(source, kept) && identical(joined, kept);
        QFile::remove(source);
        QFile::remove(joined);
    }
    t.print();
    addGoal("small parts: parzello --join / cat (whole process)", t.whole("parzello --join") / t.whole("cat"), 1.1);
    addGoal("small parts: parzello --join / cat && sync", t.whole("parzello --join") / t.synced("cat"), 1.0);
    addGoal("small parts: engine, whole process / cat", t.whole("engine join") / t.whole("cat"), 1.1);
    // The survey's median is taken from the engine's own median: 0.50 s with 0.05 s of survey
    // against a cat of 0.45 s gives 1.0. The engine's side leaves out its process start, while
    // cat's time includes it.
    addGoal("small parts: engine without survey / cat",
            (t.inside("engine join") - t.survey("engine join")) / t.whole("cat"), 1.0);
    std::printf("joined: %s\n", same ? "identical" : "DIFFERENT");
    removeSet(source);
    QFile::remove(kept);
    return same;
}

// A join that replaces a file pays for flushing it to disk first.
bool replaceCase(const QString& self, const QTemporaryDir& scratch, qint64 size, qint64 part, int rounds)
{
    const QString source = scratch.filePath("replace.bin");
    const QString kept = scratch.filePath("replace-kept.bin");
    const QString joined = scratch.filePath("replace-joined.bin");
    std::printf("\n== replace: a join of %lld bytes in parts of %lld bytes over an existing file, %d rounds\n", size,
                part, rounds);
    const std::optional<QStringList> set = makeSet(self, scratch, source, kept, size, part);
    if (!set)
        return false;
    const QStringList parts = *set;
    // Leaves a three-byte file at path. It is closed when the lambda returns, so its content has
    // been handed to the system before the next program starts.
    const auto existing = [](const QString& path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("old");
    };
    Timings t(scratch.path());
    bool same = true;
    for (int round = 1; round <= rounds; ++round) {
        // The name is free here: makeSet moved the source away, and each round removes its result
        // before the next one begins.
        t.engine("parzello join, new", {self, "join", source});
        same = same && identical(source, kept);
        // Cutting the good result down to "old" also makes the check below count: a join that left
        // the file alone would fail the comparison.
        existing(source);
        t.engine("parzello join, replace", {self, "join", source});
        same = same && identical(source, kept);
        QFile::remove(source);
        t.program("cat", QStringList{"cat"} + parts, joined);
        existing(joined);
        // With sh -c, the word after the script becomes $0 and the rest $@, so the result is $0
        // and the parts follow in order. The sync runs only if cat succeeded.
        t.program("cat; sync --data", QStringList{"sh", "-c", "cat \"$@\" > \"$0\" && sync --data \"$0\"", joined} + parts);
        same = same && identical(joined, kept);
        QFile::remove(joined);
    }
    t.print();
    // These two ratios are only printed here; neither goes into the table of goals.
    std::printf("\nreplace / new:              %.2f\n", t.whole("parzello join, replace") / t.whole("parzello join, new"));
    std::printf("replace / cat; sync --data: %.2f\n", t.whole("parzello join, replace") / t.whole("cat; sync --data"));
    std::printf("joined: %s\n", same ? "identical" : "DIFFERENT");
    removeSet(source);
    QFile::remove(kept);
    return same;
}

// A split on a file system whose files share blocks (XFS with reflink, in a
// loop-mounted image) against cp --reflink=always of the whole file.
bool reflinkCase(const QString& self, const QTemporaryDir& scratch, qint64 size, qint64 part, int rounds)
{
    std::printf("\n== reflink: %lld bytes on XFS with reflink, parts of %lld bytes, %d rounds\n", size, part, rounds);
    if (::geteuid() != 0) {
        std::printf("skipped: mounting the XFS image needs root\n");
        // A skip counts as success, so a run of all cases without root does not fail because of
        // it.
        return true;
    }
    const QString image = scratch.filePath("xfs.img");
    const QString mnt = scratch.filePath("xfs");
    {
        // The image gets 2 GiB more than the source, 6 GiB for the default 4 GiB. That is enough
        // only while the blocks are shared; a full second copy of the source would not fit. The
        // block closes the file before mkfs.xfs works on it.
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size + (2LL << 30)))
            return false;
    }
    QDir(scratch.path()).mkdir("xfs");
    // The mount is tried only after mkfs.xfs succeeded, and either failure skips the case instead
    // of failing it.
    if (runTimed({"mkfs.xfs", "-q", "-m", "reflink=1", image}).exitCode != 0
        || runTimed({"mount", "-o", "loop", image, mnt}).exitCode != 0) {
        std::printf("skipped: cannot make and mount an XFS image here\n");
        QFile::remove(image);
        return true;
    }
    // Source, parts and copy all lie on the mounted image, since files can share blocks only
    // within one file system.
    const QString source = mnt + "/big.bin";
    makeSource(source, size, false);
    Timings t(scratch.path());
    bool same = true;
    for (int round = 1; round <= rounds; ++round) {
        const auto ours = [&] { t.engine("parzello split", {self, "split", source, QString::number(part)}); };
        const auto theirs = [&] {
            t.program("cp --reflink=always", {"cp", "--reflink=always", source, mnt + "/copy.bin"});
            QFile::remove(mnt + "/copy.bin");
        };
        round % 2 ? (ours(), theirs()) : (theirs(), ours());
        // Only the last round's parts are compared, as that reads the whole file twice. It must
        // come before removeSet() takes them away. The pipeline's exit code is that of cmp, so 0
        // means the joined parts equal the source.
        if (round == rounds) {
            const QStringList parts = partsInOrder(source);
            same = runTimed(QStringList{"sh", "-c", "cat \"$@\" | cmp -s - \"$0\"", source} + parts).exitCode == 0;
        }
        removeSet(source);
    }
    t.print();
    // The engine's own time against the whole cp process, so the start of our process is left out;
    // the next goal takes whole processes on both sides.
    addGoal("reflink: split engine / cp --reflink (whole process)", t.inside("parzello split") / t.whole("cp --reflink=always"), 1.5);
    addGoal("reflink: split whole process / cp --reflink", t.whole("parzello split") / t.whole("cp --reflink=always"), 1.5);
    std::printf("parts: %s\n", same ? "identical" : "DIFFERENT");
    QFile::remove(source);
    // The image must be unmounted before its file goes, and before main's scratch folder is
    // cleared away around the mount point.
    runTimed({"umount", mnt});
    QFile::remove(image);
    return same;
}

// The checksum file's cost: a split writing it against the same split
// without it and against split -b followed by sha256sum of the file and its
// parts; the verifying join against sha256sum -c followed by cat.
bool checksumsCase(const QString& self, const QTemporaryDir& scratch, qint64 size, qint64 part, int rounds)
{
    const QString source = scratch.filePath("sums.bin");
    const QString folder = scratch.path();
    std::printf("\n== checksums: %lld bytes, parts of %lld bytes, %d rounds\n", size, part, rounds);
    makeSource(source, size, false);
    Timings t(scratch.path());
    bool same = true;
    const QString p = QString::number(part);
    for (int round = 1; round <= rounds; ++round) {
        // The order matters: the first two sets are removed, while that of split-sums, which runs
        // last, stays with its checksum file for both joins of the round.
        const auto ours = [&] {
            t.engine("parzello split", {self, "split", source, p});
            removeSet(source);
            t.engine("split --checksums, read/write", {self, "split-sums-rw", source, p});
            removeSet(source);
            t.engine("parzello split --checksums", {self, "split-sums", source, p});
        };
        // The shell gets the folder as $0 and the part size as $1. sha256sum reads the source and
        // all its parts, so the data is hashed twice over, and both steps are in the one timed
        // process.
        const auto theirs = [&] {
            t.program("split -b && sha256sum",
                      {"sh", "-c",
                       "cd \"$0\" && split -b \"$1\" -a 4 --numeric-suffixes=1 sums.bin gnu.dd && "
                       "sha256sum sums.bin gnu.dd* > gnu.sha256",
                       folder, p});
            removeSet(scratch.filePath("gnu"));
            QFile::remove(scratch.filePath("gnu.sha256"));
        };
        round % 2 ? (ours(), theirs()) : (theirs(), ours());
        // The set and its list stay for the joins.
        QFile::rename(source, scratch.filePath("sums-kept.bin"));
        // The comparison and the removal are done inside, untimed, so the name sums.bin is free
        // again whichever side joins next.
        const auto joinOurs = [&] {
            t.engine("parzello join, verifying", {self, "join-verify", source});
            same = same && identical(source, scratch.filePath("sums-kept.bin"));
            QFile::remove(source);
        };
        const auto joinTheirs = [&] {
            // --ignore-missing passes over a listed name that has no file, and sums.bin itself has
            // none at this point. The glob puts the parts in name order, which is their numeric
            // order as the numbers are padded with zeros.
            t.program("sha256sum -c && cat",
                      {"sh", "-c",
                       "cd \"$0\" && sha256sum -c --quiet --ignore-missing sums.bin.parts.sha256 && "
                       "cat sums.bin.dd* > cat.bin",
                       folder});
            same = same && identical(scratch.filePath("cat.bin"), scratch.filePath("sums-kept.bin"));
            QFile::remove(scratch.filePath("cat.bin"));
        };
        round % 2 ? (joinOurs(), joinTheirs()) : (joinTheirs(), joinOurs());
        // The parts and the list serve both joins, so they can go only now; after that the source
        // gets its name back for the next round's splits.
        removeSet(source);
        QFile::remove(scratch.filePath("sums.bin.parts.sha256"));
        QFile::rename(scratch.filePath("sums-kept.bin"), source);
        std::printf("round %d done\n", round);
        std::fflush(stdout);
    }
    t.print();
    addGoal("checksums: split --checksums / split -b && sha256sum", t.whole("parzello split --checksums") / t.whole("split -b && sha256sum"), 0.6);
    addGoal("checksums: split --checksums / split without", t.whole("parzello split --checksums") / t.whole("parzello split"), 1.5);
    // This goal gets the ratios of the single rounds, not a ratio of medians: the n-th entries of
    // both lists come from the same round, so what slows a whole round weighs on both sides.
    addGoal("checksums: kernel copy + read back / read/write + hash",
            ratiosOf(t.each("parzello split --checksums"), t.each("split --checksums, read/write")), 1.0);
    addGoal("checksums: join verifying / sha256sum -c && cat", t.whole("parzello join, verifying") / t.whole("sha256sum -c && cat"), 0.6);
    std::printf("joined: %s\n", same ? "identical" : "DIFFERENT");
    QFile::remove(source);
    return same;
}
}

// The ways to run are tried in order: an engine run, the help, the survey, then the cases. The
// first three return at once, before the benchmark's scratch folder is made.
int main(int argc, char* argv[])
{
    // An engine run is timed from process start: it needs no application object.
    if (argc > 1
        && (qstrcmp(argv[1], "split") == 0 || qstrcmp(argv[1], "join") == 0 || qstrcmp(argv[1], "split-sums") == 0
            || qstrcmp(argv[1], "split-sums-rw") == 0 || qstrcmp(argv[1], "join-verify") == 0)) {
        // The list starts with argv[0], so the engine word is at index 1 as engine() expects.
        // Without an application object the arguments are decoded here, as file names, because
        // paths are among them.
        QStringList engineArgs;
        for (int i = 0; i < argc; ++i)
            engineArgs << QFile::decodeName(argv[i]);
        return engine(engineArgs);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (args.contains("--survey"))
        return surveyBench(args);

    const bool sparse = args.contains("--sparse");
    // The defaults are 4 GiB with --sparse and 1 GiB without; a --size given by the user wins over
    // both.
    const qint64 size = option(args, "--size", sparse ? "4294967296" : "1073741824").toLongLong();
    const qint64 part = option(args, "--part", "104857600").toLongLong();
    const qint64 smallSize = option(args, "--small-size", "104857600").toLongLong();
    const qint64 smallPart = option(args, "--small-part", "12288").toLongLong();
    const int rounds = option(args, "--rounds", "7").toInt();
    const QStringList cases = option(args, "--only", "").split(',', Qt::SkipEmptyParts);
    // An empty list, which is what no --only gives, means all the cases.
    const auto runs = [&](const char* name) { return cases.isEmpty() || cases.contains(QLatin1String(name)); };
    const QString baseline = option(args, "--baseline", "");
    // The folder is deleted with its contents when main returns, so whatever a case mounts inside
    // it has to be unmounted by then.
    QTemporaryDir scratch(option(args, "--dir", QDir::tempPath()) + "/parzello-bench-XXXXXX");
    std::printf("in %s\n", qPrintable(scratch.path()));
    // The cases start this same executable again for their engine runs, so each run has a process,
    // and thus a memory peak, of its own.
    const QString self = app.applicationFilePath();
    const QString parzello =
        option(args, "--parzello", QDir(app.applicationDirPath()).absoluteFilePath("../app/parzello"));

    bool ok = true;
    // The call stands left of && ok here and below, so a case still runs after an earlier one has
    // failed, and the failure is kept.
    if (runs("large"))
        ok = largeCase(self, scratch, size, part, sparse, rounds) && ok;
    if (runs("small"))
        ok = smallPartsCase(self, parzello, scratch, smallSize, smallPart, rounds) && ok;
    // With --sparse, size is that of the sparse file, so this case takes a plain 1 GiB instead,
    // even if --size was given.
    if (runs("replace"))
        ok = replaceCase(self, scratch, sparse ? (1LL << 30) : size, part, rounds) && ok;
    if (runs("reflink"))
        ok = reflinkCase(self, scratch, option(args, "--reflink-size", "4294967296").toLongLong(),
                         option(args, "--reflink-part", "1048576000").toLongLong(), rounds)
             && ok;
    if (runs("targets")) {
        TargetBenchSetup setup;
        setup.self = self;
        setup.parzello = parzello;
        setup.size = option(args, "--target-size", "1073741824").toLongLong();
        setup.part = part;
        setup.rounds = rounds;
        // The default list is joined only to be split again, so a given list and the default take
        // the same path.
        setup.targets = option(args, "--targets", setup.targets.join(',')).split(',');
        setup.states = option(args, "--states", setup.states.join(',')).split(',');
        setup.idleSeconds = option(args, "--idle", "5").toInt();
        // Skipping empty parts matters for the default: splitting an empty string would otherwise
        // give one empty entry, and so a buffer of 0 bytes.
        for (const QString& b : option(args, "--buffers", "").split(',', Qt::SkipEmptyParts))
            setup.buffers << b.toLongLong();
        setup.baseline = baseline;
        ok = targetsCase(setup, scratch) && ok;
    }
    if (runs("manyparts")) {
        ManyPartsSetup setup;
        setup.parzello = parzello;
        setup.baseline = baseline;
        setup.rounds = rounds;
        // Set only when the option is there, because this case has a default list of its own that
        // also includes the scratch folder.
        if (args.contains("--targets"))
            setup.targets = option(args, "--targets", "").split(',');
        ok = manyPartsCase(setup, scratch) && ok;
    }
    if (runs("checksums"))
        ok = checksumsCase(self, scratch, size, part, rounds) && ok;
    // Comes after all the cases, since each adds its goals as it ends and the table shows them
    // together.
    printGoals();
    return ok ? 0 : 1;
}
