#pragma once

#include "CopyRange.h"
#include "RunResult.h"

#include <QString>

struct SplitRequest {
    QString source;       // also the base name of the parts
    qint64 maxPartSize;   // at least 1
    CopyOptions copy;
};

// Removes an old part set of the source, then writes source.dd0001, ... of
// maxPartSize bytes each (the last holds the rest; an empty source writes
// none). Parts written before a failure or a stop stay on disk.
RunResult splitFile(const SplitRequest& request, RunControl& control);
