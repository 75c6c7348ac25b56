// Times Parzello's split and join engines against GNU split, cp and cat on the
// same file, interleaved round by round, and prints medians and ratios.
//
//   parzello-bench [--size BYTES] [--part BYTES] [--rounds N] [--dir DIR] [--sparse]
#include "BenchProcess.h"
#include "JoinJob.h"
#include "PartSet.h"
#include "SplitJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {
// The engine's own high-water mark of resident memory, from the kernel.
qint64 peakRssKiB()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Runs one engine in this process and prints its peak memory.
int engine(const QStringList& args)
{
    RunControl control;
    RunResult result;
    if (args.size() == 4 && args[1] == "split") {
        result = splitFile({args[2], args[3].toLongLong(), {}}, control);
    } else if (args.size() == 3 && args[1] == "join") {
        const SetSurvey survey = surveySet(args[2]);
        result = joinParts(joinRequestFor(args[2], survey), control);
    } else {
        return 2;
    }
    std::printf("%lld\n", peakRssKiB());
    return result.outcome == RunResult::Finished ? 0 : 1;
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
    QRandomGenerator random(42);
    for (qint64 left = size; left > 0; left -= block.size()) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    }
}

void removeSet(const QString& base)
{
    for (const SetEntry& e : findSetEntries(base))
        QFile::remove(e.path);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString option(const QStringList& args, const QString& name, const QString& fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}
}

int main(int argc, char* argv[])
{
    // An engine run is timed from process start: it needs no application object.
    if (argc > 1 && (qstrcmp(argv[1], "split") == 0 || qstrcmp(argv[1], "join") == 0)) {
        QStringList engineArgs;
        for (int i = 0; i < argc; ++i)
            engineArgs << QFile::decodeName(argv[i]);
        return engine(engineArgs);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    const bool sparse = args.contains("--sparse");
    const qint64 size = option(args, "--size", sparse ? "4294967296" : "1073741824").toLongLong();
    const qint64 part = option(args, "--part", "104857600").toLongLong();
    const int rounds = option(args, "--rounds", "5").toInt();
    QTemporaryDir scratch(option(args, "--dir", QDir::tempPath()) + "/parzello-bench-XXXXXX");
    const QString source = scratch.filePath("source.bin");
    const QString self = app.applicationFilePath();
    std::printf("source: %lld bytes%s, parts of %lld bytes, %d rounds, in %s\n", size, sparse ? " (sparse)" : "",
                part, rounds, qPrintable(scratch.path()));
    makeSource(source, size, sparse);

    std::map<std::string, std::vector<double>> times;
    std::map<std::string, qint64> peak;
    const QString rssFile = scratch.filePath("rss.txt");
    const auto record = [&](const char* name, const Timed& t) {
        if (t.exitCode != 0)
            std::printf("  %s failed (exit %d)\n", name, t.exitCode);
        times[name].push_back(t.seconds);
    };
    // Our engines report their own peak; a spawned child's rusage would
    // count this process's memory too.
    const auto recordEngine = [&](const char* name, const QStringList& argv) {
        record(name, runTimed(argv, rssFile));
        QFile f(rssFile);
        f.open(QIODevice::ReadOnly);
        peak[name] = std::max(peak[name], f.readAll().trimmed().toLongLong());
    };
    const QString joined = scratch.filePath("joined.bin");
    bool roundTrip = true;
    // The programs take turns at going first, so none is always the one that
    // meets the file system just after a large delete or a large write.
    for (int round = 1; round <= rounds; ++round) {
        const bool oursFirst = round % 2 == 1;
        const auto splitOurs = [&] { recordEngine("parzello split", {self, "split", source, QString::number(part)}); };
        const auto splitTheirs = [&] {
            record("split -b", runTimed({"split", "-b", QString::number(part), "-a", "4", "--numeric-suffixes=1",
                                         source, scratch.filePath("gnu.dd")}));
            removeSet(scratch.filePath("gnu"));
            record("cp", runTimed({"cp", source, scratch.filePath("copy.bin")}));
            QFile::remove(scratch.filePath("copy.bin"));
        };
        if (oursFirst) {
            splitOurs();
            splitTheirs();
        } else {
            splitTheirs();
            splitOurs();
        }

        QFile::rename(source, scratch.filePath("kept.bin"));
        QStringList catArgs = {"cat"};
        for (const SetEntry& e : findSetEntries(source))
            catArgs << e.path;
        std::sort(catArgs.begin() + 1, catArgs.end());
        const auto joinOurs = [&] { recordEngine("parzello join", {self, "join", source}); };
        const auto joinTheirs = [&] { record("cat", runTimed(catArgs, joined)); };
        if (oursFirst) {
            joinOurs();
            joinTheirs();
        } else {
            joinTheirs();
            joinOurs();
        }
        roundTrip = roundTrip && runTimed({"cmp", "-s", source, scratch.filePath("kept.bin")}).exitCode == 0
                    && runTimed({"cmp", "-s", joined, scratch.filePath("kept.bin")}).exitCode == 0;
        QFile::remove(source);
        QFile::remove(joined);
        QFile::rename(scratch.filePath("kept.bin"), source);
        removeSet(source);
        std::printf("round %d done\n", round);
        std::fflush(stdout);
    }

    std::printf("\n%-16s %12s %14s\n", "", "median s", "peak RSS MiB");
    for (const auto& [name, list] : times) {
        if (peak.count(name))
            std::printf("%-16s %12.3f %14.1f\n", name.c_str(), median(list), peak[name] / 1024.0);
        else
            std::printf("%-16s %12.3f\n", name.c_str(), median(list));
    }
    const double split = median(times["parzello split"]), join = median(times["parzello join"]);
    std::printf("\nsplit / split -b: %.2f   (target <= 0.80)\n", split / median(times["split -b"]));
    std::printf("split / cp:       %.2f   (target <= 1.20)\n", split / median(times["cp"]));
    std::printf("join / cat:       %.2f   (target <= 1.05)\n", join / median(times["cat"]));
    std::printf("round trip (split, join, compare): %s\n", roundTrip ? "identical" : "DIFFERENT");
    return roundTrip ? 0 : 1;
}
