/*
 * Wraps the C library's descriptor and path calls, so that callers meet plain results and error
 * numbers instead of platform differences. openRead or createNew puts a descriptor into m_fd, and
 * size, readAt, writeAll and close then work on it; -1 there means nothing is open. A failing
 * member keeps errno in m_error before another call can overwrite it. The free functions hold no
 * state: removing and replacing return the error number, while status and identity lookups answer
 * a failure with a default value.
 */
#include "SysFile.h"

#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef Q_OS_WIN
#include <direct.h>
#include <io.h>
#include <string>
#include <windows.h>
#define PZ_OPEN ::_wopen
#define PZ_CLOSE ::_close
#define PZ_WRITE ::_write
using pz_stat_t = struct _stat64;
#else
#include <dirent.h>
#include <unistd.h>
#define PZ_OPEN ::open
#define PZ_CLOSE ::close
#define PZ_WRITE ::write
using pz_stat_t = struct stat;
#endif

#ifndef O_BINARY
// Where the platform lacks one of these flags it becomes 0, which changes nothing when ORed in, so
// the open calls need no conditionals.
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif

namespace {
#ifdef Q_OS_WIN
std::wstring nativePath(const QString& path) { return path.toStdWString(); }
// The follow argument is ignored here; only the POSIX version below chooses between stat and
// lstat.
int statPath(const QString& path, pz_stat_t* st, bool) { return ::_wstat64(nativePath(path).data(), st); }
int statFd(int fd, pz_stat_t* st) { return ::_fstat64(fd, st); }
#else
QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }
int statPath(const QString& path, pz_stat_t* st, bool follow)
{
    return follow ? ::stat(nativePath(path).data(), st) : ::lstat(nativePath(path).data(), st);
}
int statFd(int fd, pz_stat_t* st) { return ::fstat(fd, st); }
#endif

// Missing is not a result here: it stands for a failed stat, which callers handle first. Link can
// only come from a stat that did not follow links.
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

// Largest count handed to one read or write call.
constexpr qint64 MaxIoChunk = 1 << 30;
}

SysFile::~SysFile()
{
    if (m_fd >= 0)
        PZ_CLOSE(m_fd);
}

bool SysFile::openRead(const QString& path)
{
    m_notRegular = false;
    // The error arrives by value, so closing here cannot replace the errno being reported.
    // Resetting m_fd keeps the destructor from closing the same number again.
    const auto refuse = [this](int error, bool notRegular) {
        if (m_fd >= 0)
            PZ_CLOSE(m_fd);
        m_fd = -1;
        m_error = error;
        m_notRegular = notRegular;
        return false;
    };
    // A named pipe would wait for a writer and a device would never end:
    // only a regular file is opened, and the descriptor is checked again,
    // since another name may have been put in place in the meantime.
    pz_stat_t st;
    if (statPath(path, &st, true) != 0)
        return refuse(errno, false);
    if (kindOf(st) == FileKind::Directory)
        return refuse(EISDIR, false);
    if (kindOf(st) != FileKind::Regular)
        return refuse(EINVAL, true);
    m_fd = PZ_OPEN(nativePath(path).data(), O_RDONLY | O_BINARY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0)
        return refuse(errno, false);
    if (statFd(m_fd, &st) != 0)
        return refuse(errno, false);
    if (kindOf(st) == FileKind::Directory)
        return refuse(EISDIR, false);
    if (kindOf(st) != FileKind::Regular)
        return refuse(EINVAL, true);
#ifndef Q_OS_WIN
    // Of the status flags F_SETFL can change, the open set only O_NONBLOCK,
    // so setting none clears it without asking for the flags first (a join
    // of thousands of small parts opens each one).
    if (::fcntl(m_fd, F_SETFL, 0) != 0)
        return refuse(errno, false);
    // st_blocks counts units of 512 bytes: a size of 1048576 with 8 blocks takes 4096 bytes and
    // counts as sparse, while 5000 bytes in 16 blocks (8192) do not.
    m_sparseAtOpen = qint64(st.st_blocks) * 512 < qint64(st.st_size);
#endif
    return true;
}

bool SysFile::createNew(const QString& path, int mode)
{
    // O_EXCL makes the existence check and the creation one step, so no other process can slip a
    // file in between. m_fd is overwritten without a close, so the object must not be open yet.
    m_fd = PZ_OPEN(nativePath(path).data(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, mode);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    return true;
}

qint64 SysFile::size()
{
    pz_stat_t st;
    if (statFd(m_fd, &st) != 0) {
        m_error = errno;
        return -1;
    }
    return qint64(st.st_size);
}

qint64 SysFile::readAt(char* buffer, qint64 n, qint64 offset)
{
    // A request above 1 GiB is cut down, so a short count does not mean the end of the file; only
    // 0 does. Callers go on from offset plus the count returned.
    n = qMin(n, MaxIoChunk);
    for (;;) {
#ifdef Q_OS_WIN
        if (::_lseeki64(m_fd, offset, SEEK_SET) < 0) {
            m_error = errno;
            return -1;
        }
        const qint64 got = ::_read(m_fd, buffer, unsigned(n));
#else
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

bool SysFile::writeAll(const char* buffer, qint64 n)
{
    while (n > 0) {
        const auto chunk = qMin(n, MaxIoChunk);
        const qint64 put = PZ_WRITE(m_fd, buffer, decltype(sizeof 0)(chunk));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        // A result of 0 sets no errno and would repeat this loop forever, so it is reported as a
        // full disk.
        if (put == 0) {
            m_error = ENOSPC;
            return false;
        }
        // A write may take less than asked: with n = 10 and put = 4, the next round writes the
        // remaining 6 bytes from buffer + 4. Bytes written before a failure stay in the file.
        buffer += put;
        n -= put;
    }
    return true;
}

bool SysFile::close()
{
    if (m_fd < 0)
        return true;
    const int rc = PZ_CLOSE(m_fd);
    // Cleared before the result is looked at, so a failed close is not tried again on a number
    // that may by then belong to another file.
    m_fd = -1;
    if (rc != 0 && errno != EINTR) {
        m_error = errno;
        return false;
    }
    return true;
}

// Windows reports no inode numbers; there the callers compare canonical paths.
FileIdentity identityOf(const QString& path, bool followLinks)
{
#ifdef Q_OS_WIN
    return {};
#endif
    pz_stat_t st;
    // The default identity is not valid and equals nothing, not even another default, so a failed
    // lookup cannot make two files look the same.
    if (statPath(path, &st, followLinks) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino), true};
}

// Asks the descriptor, not a name, so the answer stays that of the opened file even after a
// rename.
FileIdentity identityOf(const SysFile& file)
{
#ifdef Q_OS_WIN
    return {};
#endif
    pz_stat_t st;
    if (!file.isOpen() || statFd(file.fd(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino), true};
}

FileStatus statusOf(const QString& path, bool followLinks)
{
    pz_stat_t st;
    if (statPath(path, &st, followLinks) != 0)
        return {};
    const FileKind kind = kindOf(st);
    return {kind, kind == FileKind::Regular ? qint64(st.st_size) : 0};
}

QStringList entryNamesStartingWith(const QString& folder, const QString& prefix)
{
    QStringList names;
#ifdef Q_OS_WIN
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(prefix, Qt::CaseInsensitive))
            names << it.fileName();
    }
#else
    // The prefix is compared as the bytes the names are stored as. A name
    // that does not survive decoding could not be opened again under the
    // decoded name, so it is left out.
    const QByteArray bytes = QFile::encodeName(prefix);
    // An empty folder means the current one. A folder that cannot be opened gives the same empty
    // list as one without matches.
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, bytes.constData(), size_t(bytes.size())) != 0)
            continue;
        // An empty prefix or "." would otherwise match these two.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const QString decoded = QFile::decodeName(name);
        if (QFile::encodeName(decoded) == name)
            names << decoded;
    }
    ::closedir(dir);
#endif
    return names;
}

int removeEntry(const QString& path, bool isDirectory)
{
#ifdef Q_OS_WIN
    const int rc = isDirectory ? ::_wrmdir(nativePath(path).data()) : ::_wremove(nativePath(path).data());
#else
    // unlink removes a link itself, not its target; rmdir refuses a folder that still has entries.
    const int rc = isDirectory ? ::rmdir(nativePath(path).data()) : ::unlink(nativePath(path).data());
#endif
    return rc == 0 ? 0 : errno;
}

int replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(nativePath(from).data(), nativePath(to).data(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
#else
    // rename swaps the name in one step, so to leads to the old file or the new one, but it fails
    // across file systems.
    return ::rename(nativePath(from).data(), nativePath(to).data()) == 0 ? 0 : errno;
#endif
}
