#pragma once

#include "CopyRange.h"
#include "Folder.h"
#include "RunResult.h"
#include "SetLock.h"
#include "VolumeProbe.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>

// Writes size pseudo-random bytes (the same for the same seed).
void writeRandomFile(const QString& path, qint64 size, quint32 seed = 1);
// A file of size bytes that takes no disk space.
void writeSparseFile(const QString& path, qint64 size);
// A file of size bytes that holds pseudo-random bytes in the given
// stretches (offset, length) and holes everywhere else.
void writeHoledFile(const QString& path, qint64 size, const QList<std::pair<qint64, qint64>>& data);
// The bytes a file's blocks take on disk.
qint64 allocatedBytes(const QString& path);
QByteArray readFile(const QString& path);
// True when both files hold the same bytes (streamed, for large files).
bool sameContent(const QString& a, const QString& b);
// Writes GNU split's parts of source as prefix0001, prefix0002, ...
bool gnuSplit(const QString& source, qint64 partSize, const QString& prefix);

// Copy options that take many small steps (no kernel copy, a tiny buffer),
// so a run lasts long enough to be stopped, watched or raced.
CopyOptions slowCopy(qint64 bufferSize = 7);
// The read/write path everywhere, with its usual buffer.
CopyOptions readWriteCopy();

// A split or a join as the window starts it (a join of what a survey finds).
RunResult runSplit(const QString& source, qint64 partSize, const CopyOptions& copy = {});
RunResult runJoin(const QString& result, const CopyOptions& copy = {});
// The names (without folder) of base's set, sorted.
QStringList setNames(const QString& base);
// The start of every temporary name a run uses while writing target (a
// random tag and a fixed tail follow), with target's folder.
QString temporaryPrefixFor(const QString& target);

// A set's lock held as another run would hold it, taken by the set's base name.
class HeldSetLock {
public:
    SetLock::Status acquire(const QString& baseName);
    void release() { m_lock.release(); }

private:
    Folder m_folder;
    SetLock m_lock;
};

// Every entry of a folder, hidden ones included, sorted.
QStringList folderEntries(const QString& folder);

// Runs job in a child process and returns the child's result. A child that
// has not answered after timeoutMs is killed: the result then fails with
// the file name "timed out", so a job that hangs fails the test instead of
// stalling it. With a fileLimit, the child's files may grow to at most that
// many bytes (writes past it fail with EFBIG).
RunResult runInChild(const std::function<RunResult()>& job, int timeoutMs = 10000, qint64 fileLimit = -1);
inline RunResult runWithFileSizeLimit(qint64 fileLimit, const std::function<RunResult()>& job)
{
    return runInChild(job, 60000, fileLimit);
}

// Runs the current test function (and data row) again in a child process of
// this test program, for a test whose regression would hang. Returns true in
// the parent, where the child's verdict has been recorded (a child still
// running after timeoutMs is killed and fails the test); returns false in
// the child, which then runs the test's own body.
bool ranInChild(int timeoutMs = 15000);

// Makes a named pipe; nothing ever writes to it.
bool makeFifo(const QString& path);

// A file system that answers the same for every folder.
class FakeVolumes : public VolumeProbe {
public:
    explicit FakeVolumes(VolumeInfo::Kind kind, qint64 freeBytes = -1) { m_info = {kind, freeBytes, 4096}; }
    VolumeInfo volumeOf(const QString&) const override { return m_info; }

private:
    VolumeInfo m_info;
};
inline std::shared_ptr<const VolumeProbe> fakeVolumes(VolumeInfo::Kind kind, qint64 freeBytes = -1)
{
    return std::make_shared<FakeVolumes>(kind, freeBytes);
}

// A name's own status (a link not followed), and its permission bits.
struct stat lstatOf(const QString& path);
quint32 modeOf(const QString& path);

// Runs a tool, killed after a minute; true when it ran and succeeded.
bool runTool(const QString& program, const QStringList& args);
// Unmounts what a test mounted at mountPoint. Another process that has just
// entered the folder (or a namespace that copied the mount) can keep it busy
// for a moment: it is tried again for a few seconds, then detached lazily,
// so no mount outlives the test; false where only the lazy one worked.
bool unmountTool(const QString& mountPoint);

// Mounts a tmpfs of the given size on dir (root only); false where refused.
bool mountSmallTmpfs(const QString& dir, const char* size = "2m");
void unmount(const QString& dir);

// Runs job in a child process and returns its pid at once; the child ends
// with exit code 0 when job returns true. Parent and child share nothing
// but the file system.
pid_t startChild(const std::function<bool()>& job);
// Waits at most timeoutMs for the child; returns its exit code, or -1 when
// it was killed (then or by a signal).
int waitChild(pid_t pid, int timeoutMs = 60000);
