/*
 * Wraps the C library's file calls so that callers on Windows and POSIX systems get statuses and
 * error numbers in one form. The opens for files pass their new descriptor to a take function,
 * which stores it in m_fd, reads the status from the descriptor and, for files that may already
 * exist, turns away what is not a regular file. Later reads, writes and locks work on that
 * descriptor until close() or the destructor gives it up, and failures leave their number in
 * m_error. The free functions take paths instead and hand back a status or an error number
 * directly.
 */
#include "SysFile.h"
#include "OpenFlags.h"

#include "Folder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef Q_OS_WIN
#include <direct.h>
#include <io.h>
#include <windows.h>
#define PZ_OPEN ::_wopen
#define PZ_CLOSE ::_close
#define PZ_WRITE ::_write
using pz_stat_t = struct _stat64;
#else
#include <sys/file.h>
#include <unistd.h>
#define PZ_OPEN ::open
#define PZ_CLOSE ::close
#define PZ_WRITE ::write
using pz_stat_t = struct stat;
#endif

#ifdef Q_OS_WIN
std::wstring nativeName(const QString& path) { return path.toStdWString(); }
#else
QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }
#endif

namespace {
#ifdef Q_OS_WIN
// The follow flag has no effect here, and without S_IFLNK kindOf() reports no Link either.
int statPath(const QString& path, pz_stat_t* st, bool) { return ::_wstat64(nativeName(path).data(), st); }
int statFd(int fd, pz_stat_t* st) { return ::_fstat64(fd, st); }
#else
int statPath(const QString& path, pz_stat_t* st, bool follow)
{
    return follow ? ::stat(nativeName(path).data(), st) : ::lstat(nativeName(path).data(), st);
}
int statFd(int fd, pz_stat_t* st) { return ::fstat(fd, st); }
#endif

FileKind kindOf(const pz_stat_t& st)
{
    switch (st.st_mode & S_IFMT) {
    case S_IFREG: return FileKind::Regular;
    case S_IFDIR: return FileKind::Directory;
#ifdef S_IFLNK
    case S_IFLNK: return FileKind::Link;
#endif
    default: return FileKind::Other;
    }
}

FileStatus statusFrom(const pz_stat_t& st)
{
    FileStatus status;
    status.kind = kindOf(st);
    // Directories and devices report sizes that are not content, so those count as 0.
    status.size = status.kind == FileKind::Regular ? qint64(st.st_size) : 0;
    // Drops the file type bits: 0100644 becomes 0644.
    status.mode = quint32(st.st_mode) & 07777;
    status.owner = quint32(st.st_uid);
    status.group = quint32(st.st_gid);
    status.links = qint64(st.st_nlink);
#ifdef Q_OS_WIN
    // Windows reports no block counts here: a file takes its size.
    status.allocated = status.size;
    status.modified = {qint64(st.st_mtime), 0};
    status.changed = {qint64(st.st_ctime), 0};
#else
    // st_blocks counts units of 512 bytes here, whatever the file system's own block size. A file
    // of 1 MiB with 8 blocks has 4096 bytes allocated, so sparse() is true for it.
    status.allocated = qint64(st.st_blocks) * 512;
    status.identity = {quint64(st.st_dev), quint64(st.st_ino), true};
    status.modified = {qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
    status.changed = {qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
#endif
    return status;
}

// Largest count handed to one read or write call.
constexpr qint64 MaxIoChunk = 1 << 30;
}

#ifndef Q_OS_WIN
FileStatus statusFromStat(const struct stat& st)
{
    return statusFrom(st);
}
#endif

SysFile::~SysFile()
{
    // The result of this close is lost; a writer that must know whether its data was stored calls
    // close() itself first.
    if (m_fd >= 0)
        PZ_CLOSE(m_fd);
}

// Callers pass errno as an argument, so its value is copied before the close in here can overwrite
// it. Afterwards the object holds no descriptor and an empty status, and the false returned lets
// callers refuse and return in one statement.
bool SysFile::refuse(int error, bool notRegular)
{
    if (m_fd >= 0)
        PZ_CLOSE(m_fd);
    m_fd = -1;
    m_error = error;
    m_notRegular = notRegular;
    m_status = {};
    return false;
}

bool SysFile::openRead(const QString& path)
{
    return openRead(nativeName(path).data());
}

bool SysFile::openRead(const NativeChar* path)
{
    // A named pipe opened without O_NONBLOCK would wait for a writer; opened
    // with it, the open returns at once and the kind check refuses it
    // before anything is read. On regular files the flag changes nothing.
    return takeRead(PZ_OPEN(path, O_RDONLY | O_BINARY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
}

bool SysFile::takeRead(int fd)
{
    return takeRegular(fd, EINVAL);
}

// A regular file only: a folder fails with EISDIR, anything else with
// otherKindError and notRegular() set.
bool SysFile::takeRegular(int fd, int otherKindError)
{
    m_notRegular = false;
    m_fd = fd;
    if (m_fd < 0)
        return refuse(errno, false);
    pz_stat_t st;
    if (statFd(m_fd, &st) != 0)
        return refuse(errno, false);
    // The kind comes from the descriptor, not the name, so it describes the very file that later
    // reads use.
    const FileKind kind = kindOf(st);
    if (kind == FileKind::Directory)
        return refuse(EISDIR, false);
    if (kind != FileKind::Regular)
        return refuse(otherKindError, true);
    m_status = statusFrom(st);
    return true;
}

// A failing fstat does not undo the creation: the file is open and usable, but its status stays
// Missing and size() gives -1.
bool SysFile::takeCreated(int fd)
{
    m_status = {};
    m_fd = fd;
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    pz_stat_t st;
    if (statFd(m_fd, &st) == 0)
        m_status = statusFrom(st);
    return true;
}

// A link at the name has already failed in the open itself; a pipe or device that did open is
// refused with EEXIST, as something else holding the name.
bool SysFile::takeNoFollow(int fd)
{
    return takeRegular(fd, EEXIST);
}

bool SysFile::createNew(const QString& path, quint32 mode)
{
    return takeCreated(
        PZ_OPEN(nativeName(path).data(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC | O_NOFOLLOW, int(mode)));
}

bool SysFile::openExistingNoFollow(const QString& path)
{
    return takeNoFollow(
        PZ_OPEN(nativeName(path).data(), O_RDONLY | O_BINARY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
}

bool SysFile::createExclusiveNoFollow(const QString& path, quint32 mode)
{
    // Read-only is enough, because flock() needs no write access to the file.
    if (!takeCreated(PZ_OPEN(nativeName(path).data(),
                             O_RDONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC | O_NOFOLLOW, int(mode))))
        return false;
    // The file is our own and empty: the umask must not keep others from
    // opening it.
    setMode(mode);
    // Read again because setMode() altered the permission bits and the change time after
    // takeCreated() took its status.
    m_status = currentStatus();
    return true;
}

bool SysFile::openFolder(const QString& path)
{
    m_status = {};
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    m_error = ENOTSUP;
    return false;
#else
    // With O_DIRECTORY anything but a folder fails in the open, so no kind check follows.
    m_fd = ::open(nativeName(path).data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    return true;
#endif
}

FileStatus SysFile::currentStatus()
{
    pz_stat_t st;
    if (m_fd < 0 || statFd(m_fd, &st) != 0) {
        m_error = errno;
        return {};
    }
    return statusFrom(st);
}

qint64 SysFile::readAt(char* buffer, qint64 n, qint64 offset)
{
    // Caps one call at 1 GiB, which fits the narrower count types of the Windows calls. A request
    // for 3 GiB therefore returns at most 1 GiB, and callers must go by the count returned.
    n = qMin(n, MaxIoChunk);
    for (;;) {
#ifdef Q_OS_WIN
        if (::_lseeki64(m_fd, offset, SEEK_SET) < 0) {
            m_error = errno;
            return -1;
        }
        const qint64 got = ::_read(m_fd, buffer, unsigned(n));
#else
        // pread leaves the descriptor's file position alone, so the offset passed in is all that
        // decides where the bytes come from.
        const qint64 got = ::pread(m_fd, buffer, size_t(n), off_t(offset));
#endif
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            m_error = errno;
            return -1;
        }
    }
}

bool SysFile::writeAllAt(const char* buffer, qint64 n, qint64 offset)
{
#ifdef Q_OS_WIN
    // One seek is enough: each _write moves the position on by what it wrote.
    if (::_lseeki64(m_fd, offset, SEEK_SET) < 0) {
        m_error = errno;
        return false;
    }
#endif
    // A call may store fewer bytes than asked, so the loop goes on from where it stopped. After
    // 4096 of 10000 bytes, the next call writes 5904 at offset + 4096.
    while (n > 0) {
        const auto chunk = qMin(n, MaxIoChunk);
#ifdef Q_OS_WIN
        const qint64 put = PZ_WRITE(m_fd, buffer, unsigned(chunk));
#else
        const qint64 put = ::pwrite(m_fd, buffer, size_t(chunk), off_t(offset));
#endif
        if (put < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        // Without this a call that stores nothing and reports no error would repeat forever.
        if (put == 0) {
            m_error = ENOSPC;
            return false;
        }
        buffer += put;
        n -= put;
        offset += put;
    }
    return true;
}

bool SysFile::resize(qint64 size)
{
#ifdef Q_OS_WIN
    const int rc = ::_chsize_s(m_fd, size);
    // _chsize_s returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        m_error = rc;
        return false;
    }
    return true;
#else
    if (::ftruncate(m_fd, off_t(size)) != 0) {
        m_error = errno;
        return false;
    }
    return true;
#endif
}

bool SysFile::flush()
{
#ifdef Q_OS_WIN
    const int rc = ::_commit(m_fd);
#elif defined(Q_OS_LINUX)
    // fdatasync also stores the metadata needed to read the data back, such as a new size, but may
    // leave out timestamps.
    const int rc = ::fdatasync(m_fd);
#else
    const int rc = ::fsync(m_fd);
#endif
    if (rc != 0) {
        m_error = errno;
        return false;
    }
    return true;
}

bool SysFile::setMode(quint32 mode)
{
#ifdef Q_OS_WIN
    Q_UNUSED(mode);
    return true;
#else
    if (::fchmod(m_fd, mode_t(mode)) != 0) {
        m_error = errno;
        return false;
    }
    return true;
#endif
}

bool SysFile::setOwner(quint32 owner, quint32 group)
{
#ifdef Q_OS_WIN
    Q_UNUSED(owner);
    Q_UNUSED(group);
    return true;
#else
    if (::fchown(m_fd, uid_t(owner), gid_t(group)) != 0) {
        m_error = errno;
        return false;
    }
    return true;
#endif
}

bool SysFile::tryLock()
{
#ifdef Q_OS_WIN
    return true;
#else
    // The lock lasts until the open file is closed, so the holder must keep this object open.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_error = errno;
        return false;
    }
    return true;
#endif
}

bool SysFile::close()
{
    if (m_fd < 0)
        return true;
    const int rc = PZ_CLOSE(m_fd);
    // Cleared before the result is checked: the number may already belong to another file, and a
    // second close would hit that one. For the same reason an interrupted close counts as done and
    // is not repeated.
    m_fd = -1;
    if (rc != 0 && errno != EINTR) {
        m_error = errno;
        return false;
    }
    return true;
}

FileIdentity identityOf(const QString& path, bool followLinks)
{
    return statusOf(path, followLinks).identity;
}

FileIdentity identityOf(const SysFile& file)
{
    return file.statusAtOpen().identity;
}

// A failed stat of whatever cause gives kind Missing, so a path behind a folder that may not be
// searched looks the same as an absent one.
FileStatus statusOf(const QString& path, bool followLinks)
{
    pz_stat_t st;
    if (statPath(path, &st, followLinks) != 0)
        return {};
    return statusFrom(st);
}

int removeEntry(const QString& path, bool isDirectory)
{
#ifdef Q_OS_WIN
    const int rc = isDirectory ? ::_wrmdir(nativeName(path).data()) : ::_wremove(nativeName(path).data());
#else
    const int rc = isDirectory ? ::rmdir(nativeName(path).data()) : ::unlink(nativeName(path).data());
#endif
    return rc == 0 ? 0 : errno;
}

int replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(nativeName(from).data(), nativeName(to).data(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    // Windows codes are reduced to two error numbers: denied access is EACCES, the rest EIO.
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
#else
    // rename swaps the name in one step, so to leads to either the old or the new file. Across
    // file systems it fails with EXDEV; nothing is copied.
    return ::rename(nativeName(from).data(), nativeName(to).data()) == 0 ? 0 : errno;
#endif
}

quint32 creationMask()
{
#ifdef Q_OS_WIN
    return 0;
#else
    // The kernel shows the mask in /proc; where it does not, setting it and
    // setting it back is the only way to read it (and not thread-safe, so
    // it is done once).
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The mask is printed in octal: "Umask:" is 6 characters, and the "0022" after it
                // parses to 022, which is 18.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mask & 0777;
            }
        }
    }
    // A static initializer runs once even when several threads arrive together. Files other
    // threads create between the two umask calls would get the mask 022.
    static const quint32 fallback = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return quint32(mask);
    }();
    return fallback;
#endif
}

quint32 effectiveUser()
{
#ifdef Q_OS_WIN
    return 0;
#else
    return quint32(::geteuid());
#endif
}

bool mayChangeOwners()
{
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// Adds whole characters while their encoded bytes still fit. With UTF-8 names and maxBytes 3,
// "naïve" gives "na": the ï takes 2 bytes and would bring the total to 4.
QString leadingCharacters(const QString& name, qsizetype maxBytes)
{
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < name.size()) {
        // A surrogate pair is taken as one step of 2 units, since half of one cannot be encoded as
        // a file name.
        const qsizetype next = end + (name.at(end).isHighSurrogate() && end + 1 < name.size() ? 2 : 1);
        bytes += QFile::encodeName(name.mid(end, next - end)).size();
        if (bytes > maxBytes)
            break;
        end = next;
    }
    return name.left(end);
}
