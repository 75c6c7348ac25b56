#pragma once

#include <QStringList>
#include <string>
#include <vector>

struct Timed {
    double seconds = 0; // until the program exited
    double synced = 0;  // until a sync after it returned: its data on the disk
    int exitCode = -1;
};

// Runs a program (stdout to outFile when given) and measures its wall time,
// after a sync so no program pays for another's writes; then syncs and
// measures again, so one run gives the time with and without a sync inside.
Timed runTimed(const QStringList& argv, const QString& outFile = {});

// The middle of the measured values (0 for none).
double median(std::vector<double> v);
// The middle and the quartiles of values measured round by round: what one
// more round would likely fall within.
struct Spread {
    double median = 0, low = 0, high = 0;
};
Spread spreadOf(std::vector<double> v);
// a[i] / b[i], round by round: two programs timed in the same round met
// the same machine, so their ratio holds still where each alone drifts.
std::vector<double> ratiosOf(const std::vector<double>& a, const std::vector<double>& b);
// "0.95 (0.90-1.02)"
std::string spreadText(const Spread& spread);

// The value after name on the command line, or fallback.
QString option(const QStringList& args, const QString& name, const QString& fallback);

// One line per goal, printed together at the end so the figures of all
// cases stand side by side.
void addGoal(const std::string& what, double ratio, double target);
// The same with the round-by-round ratios: the summary shows their spread.
void addGoal(const std::string& what, const std::vector<double>& ratios, double target);
void printGoals();

// Writes size pseudo-random bytes (or, sparse, a file of size bytes that
// takes no space).
void makeSource(const QString& path, qint64 size, bool sparse = false);
// Reads the files through, so they are in the page cache.
void readThrough(const QStringList& files);
// The parts of base's set, in order, and their removal.
QStringList partsInOrder(const QString& base);
void removeSet(const QString& base);
bool identical(const QString& a, const QString& b);
