#pragma once

#include <QStringList>
#include <vector>

struct Timed {
    double seconds = 0;
    int exitCode = -1;
};

// Runs a program (stdout to outFile when given) and measures its wall time,
// after a sync so no program pays for another's writes.
Timed runTimed(const QStringList& argv, const QString& outFile = {});

// The middle of the measured values (0 for none).
double median(std::vector<double> v);

// The value after name on the command line, or fallback.
QString option(const QStringList& args, const QString& name, const QString& fallback);
