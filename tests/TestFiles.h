#pragma once

#include "RunResult.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Writes size pseudo-random bytes (the same for the same seed).
void writeRandomFile(const QString& path, qint64 size, quint32 seed = 1);
// A file of size bytes that takes no disk space.
void writeSparseFile(const QString& path, qint64 size);
QByteArray readFile(const QString& path);
// True when both files hold the same bytes (streamed, for large files).
bool sameContent(const QString& a, const QString& b);
// Writes GNU split's parts of source as prefix0001, prefix0002, ...
bool gnuSplit(const QString& source, qint64 partSize, const QString& prefix);

// Runs job in a child process whose files may grow to at most fileLimit
// bytes (writes past it fail with EFBIG), and returns the child's result.
RunResult runWithFileSizeLimit(qint64 fileLimit, const std::function<RunResult()>& job);
