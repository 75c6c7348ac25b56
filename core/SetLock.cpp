#include "SetLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString SetLock::lockFileName(const QString& baseName)
{
    const QFileInfo base(baseName);
    const QString name = QStringLiteral(".") + base.fileName() + QStringLiteral(".pzlk");
    const QString folder = baseName.left(baseName.size() - base.fileName().size());
    return folder + name;
}

SetLock::~SetLock()
{
    release();
}

#ifdef Q_OS_WIN
// Windows: a file opened without sharing cannot be opened a second time,
// and one opened for deletion on close goes when its handle does, also
// when the process dies.
SetLock::Status SetLock::acquire(const QString& baseName)
{
    release();
    m_path = lockFileName(baseName);
    const std::wstring path = m_path.toStdWString();
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_SHARING_VIOLATION || (code == ERROR_ACCESS_DENIED && QFileInfo::exists(m_path)))
            return Status::Busy;
        if (code == ERROR_FILENAME_EXCED_RANGE)
            return Status::Acquired;
        m_error = code == ERROR_ACCESS_DENIED ? EACCES : EIO;
        return Status::Failed;
    }
    m_handle = qintptr(h);
    return Status::Acquired;
}

void SetLock::release()
{
    if (m_handle != -1)
        CloseHandle(HANDLE(m_handle));
    m_handle = -1;
}

bool lockOpenFile(int)
{
    return true;
}

bool removeIfUnlocked(const QString& path)
{
    return DeleteFileW(path.toStdWString().c_str()) != 0;
}
#else
namespace {
bool sameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}

SetLock::Status SetLock::acquire(const QString& baseName)
{
    release();
    m_path = lockFileName(baseName);
    const QByteArray path = QFile::encodeName(m_path);
    // Another run may remove the file between our open and our lock; each
    // round of that race means another run finished, so a few rounds do.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Read-only, so another user's lock file can be locked too; no
        // link is followed and nothing waits (a pipe put there opens at once).
        const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == ENAMETOOLONG)
                return Status::Acquired;
            m_error = errno;
            return Status::Failed;
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            m_error = EEXIST; // something else sits under the lock file's name
            ::close(fd);
            return Status::Failed;
        }
        // Others must be able to open it (read-only) to find it locked,
        // whatever umask the user who made it had.
        if (opened.st_uid == ::geteuid() && (opened.st_mode & 0044) != 0044)
            ::fchmod(fd, (opened.st_mode & 07777) | 0044);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Status::Busy;
            m_error = error;
            return Status::Failed;
        }
        struct stat named;
        if (::lstat(path.constData(), &named) == 0 && sameInode(named, opened)) {
            m_handle = fd;
            return Status::Acquired;
        }
        ::close(fd);
    }
    m_error = EAGAIN;
    return Status::Failed;
}

// The name is removed while the lock is still held, and only if it still
// leads to the locked file; no other run removes it while we hold it. Lock
// files stay empty: a file with content under that name is someone's own,
// used as a lock but never removed.
void SetLock::release()
{
    if (m_handle < 0)
        return;
    const QByteArray path = QFile::encodeName(m_path);
    struct stat held, named;
    if (::fstat(int(m_handle), &held) == 0 && held.st_size == 0 && ::lstat(path.constData(), &named) == 0
        && sameInode(held, named))
        ::unlink(path.constData());
    ::close(int(m_handle));
    m_handle = -1;
}

bool lockOpenFile(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool removeIfUnlocked(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened, named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat(native.constData(), &named) == 0 && sameInode(opened, named))
        removed = ::unlink(native.constData()) == 0;
    ::close(fd);
    return removed;
}
#endif
