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

// Why a join cannot write result: it is a folder (EISDIR), a named pipe,
// socket or device (NotRegular), or one of its own parts 1..partCount under
// another name (EINVAL). Finished when it can. The
// window asks this before the overwrite question; joinParts asks again.
RunResult joinTargetRefusal(const QString& result, qint64 partCount);

// The start of every temporary name used while joining into result (a
// random part and ".parzello-tmp" follow). The whole name fits 255 bytes,
// and it can never belong to a part set (it does not end in ".dd" and four
// characters).
QString joinTemporaryPrefix(const QString& result);
