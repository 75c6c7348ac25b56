#pragma once

#include <QStringList>

struct Timed {
    double seconds = 0;
    int exitCode = -1;
};

// Runs a program (stdout to outFile when given) and measures its wall time,
// after a sync so no program pays for another's writes.
Timed runTimed(const QStringList& argv, const QString& outFile = {});
