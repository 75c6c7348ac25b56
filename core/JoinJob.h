#pragma once

#include "CopyRange.h"
#include "RunResult.h"

#include <QString>

struct JoinRequest {
    QString result;      // the file to create; its parts are result.dd0001, ...
    qint64 partCount;    // from the survey
    qint64 totalSize;    // from the survey: the scale of the progress
    CopyOptions copy;
};

// Writes parts 1..partCount, each to its end, into a temporary file beside
// the result, and gives it the result's name only when everything was
// copied and the file closed cleanly. On any failure or stop the temporary
// file is removed and a file that had the result's name is left untouched.
RunResult joinParts(const JoinRequest& request, RunControl& control);

// The temporary name used while joining into result; it can never belong to
// a part set (it does not end in ".dd" and four characters).
QString joinTemporaryPrefix(const QString& result);
