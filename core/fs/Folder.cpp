/*
 * Keeps a folder open and performs lookups, opens, renames and removals on names inside it. The
 * Unix half works relative to the descriptor in m_fd, so it stays with the same folder even if the
 * path is renamed or replaced meanwhile; the Windows half joins the stored path to each name
 * instead. open() has to succeed before the other calls can do useful work. Calls returning int
 * give 0 or an error number, while open() and the flushes return a bool and leave the number in
 * m_error.
 */
#include "Folder.h"
#include "OpenFlags.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#ifdef Q_OS_WIN
#include <QDirIterator>
#else
#include <dirent.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/statfs.h>
#endif
#endif


namespace {
// The fallback of nameMax() where the system reports no limit, and its fixed answer on Windows.
constexpr qsizetype DefaultNameMax = 255;
}

Folder::~Folder()
{
#ifndef Q_OS_WIN
    // 0 is a valid descriptor, so only a negative value means that no folder is open.
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

// As QDir(path).filePath(name), with the folder's part made once: a set
// of thousands of parts joins it to every name.
void Folder::setPath(const QString& path)
{
    m_path = path;
    // An empty path leaves the prefix empty, and filePath() then returns names as they are,
    // relative to the current directory. "/srv/in" becomes "/srv/in/", while "/" already ends in a
    // slash and stays as it is, so joining "x" gives "/x" and not "//x".
    m_joinPrefix.clear();
    if (!path.isEmpty()) {
        m_joinPrefix = QDir(path).path();
        if (!m_joinPrefix.endsWith(u'/'))
            m_joinPrefix += u'/';
    }
}

QString Folder::filePath(const QString& name) const
{
#ifdef Q_OS_WIN
    const bool absolute = QDir::isAbsolutePath(name);
#else
    const bool absolute = name.startsWith(u'/');
#endif
    if (m_joinPrefix.isEmpty() || absolute)
        return name;
    return m_joinPrefix + name;
}

#ifdef Q_OS_WIN
bool Folder::open(const QString& path)
{
    setPath(path);
    const FileStatus status = ::statusOf(path.isEmpty() ? QStringLiteral(".") : path, true);
    m_opened = status.kind == FileKind::Directory;
    // Anything that exists but is no directory gives ENOTDIR.
    m_error = m_opened ? 0 : status.kind == FileKind::Missing ? ENOENT : ENOTDIR;
    return m_opened;
}

FileStatus Folder::status() const { return ::statusOf(m_path.isEmpty() ? QStringLiteral(".") : m_path, true); }
FileStatus Folder::statusOf(const QString& name, bool followLinks) const { return ::statusOf(filePath(name), followLinks); }
QStringList Folder::namesStartingWith(const QString& prefix) const
{
    QStringList names;
    // Hidden and system entries have to be asked for, or the iterator leaves them out.
    QDirIterator it(m_path.isEmpty() ? QStringLiteral(".") : m_path,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Case is ignored here, unlike in the Unix half, which compares bytes.
        if (it.fileName().startsWith(prefix, Qt::CaseInsensitive))
            names << it.fileName();
    }
    return names;
}
qsizetype Folder::nameMax() const { return DefaultNameMax; }
bool Folder::openRead(const QString& name, SysFile& file) const { return file.openRead(filePath(name)); }
bool Folder::openRead(const NativeChar* name, SysFile& file, bool) const
{
    return file.openRead(filePath(QString::fromWCharArray(name)));
}
bool Folder::createNew(const QString& name, quint32 mode, SysFile& file) const { return file.createNew(filePath(name), mode); }
bool Folder::createExclusiveNoFollow(const QString& name, quint32 mode, SysFile& file) const
{
    return file.createExclusiveNoFollow(filePath(name), mode);
}
bool Folder::openExistingNoFollow(const QString& name, SysFile& file) const
{
    return file.openExistingNoFollow(filePath(name));
}
int Folder::remove(const QString& name, bool isDirectory) const { return removeEntry(filePath(name), isDirectory); }
int Folder::removeIfSame(const QString& name, const FileIdentity&) const { return removeEntry(filePath(name), false); }
int Folder::removeIfUnchanged(const QString& name, const FileIdentity&, const FileTime&) const
{
    return removeEntry(filePath(name), false);
}
int Folder::renameNoReplace(const QString& from, const Folder& toFolder, const QString& to) const
{
    if (::statusOf(toFolder.filePath(to), false).kind != FileKind::Missing)
        return EEXIST;
    return rename(from, toFolder, to);
}
int Folder::writable() const { return 0; }
int Folder::rename(const QString& from, const Folder& toFolder, const QString& to) const
{
    return replaceFile(filePath(from), toFolder.filePath(to));
}
bool Folder::flush() const { return true; }
bool Folder::canFlushFileSystem() const { return false; }
bool Folder::flushFileSystem() const
{
    m_error = ENOSYS;
    return false;
}
bool Folder::mayReplace(const FileStatus&) const { return true; }
#else
bool Folder::open(const QString& path)
{
    // Lets one object be opened again on another path without leaking the earlier descriptor. If
    // the new open fails, m_fd is negative and the object counts as not open.
    if (m_fd >= 0)
        ::close(m_fd);
    setPath(path);
    const QByteArray native = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    // O_NONBLOCK: a pipe under the name must not make the open wait.
    m_fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    m_error = m_fd >= 0 ? 0 : errno;
    return m_fd >= 0;
}

FileStatus Folder::status() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return {};
    return statusFromStat(st);
}

FileStatus Folder::statusOf(const QString& name, bool followLinks) const
{
    struct stat st;
    if (m_fd < 0 || ::fstatat(m_fd, QFile::encodeName(name).constData(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        FileStatus unknown;
        // errno describes this lookup only if fstatat ran; without an open folder it would be left
        // from some earlier call.
        unknown.error = m_fd < 0 ? EBADF : errno;
        return unknown;
    }
    return statusFromStat(st);
}

// A duplicated descriptor shares its read position with m_fd, so without the rewind a second
// listing would start where the previous one stopped and find nothing.
QStringList Folder::namesStartingWith(const QString& prefix) const
{
    QStringList names;
    // The listing reads through a copy of the folder's descriptor (which
    // closedir closes), from its start. Not ".", opened anew: that needs
    // the right to search the folder, where listing needs only reading.
    const int listing = m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    // fdopendir takes over the descriptor only when it succeeds, so on failure it is still ours to
    // close.
    if (!dir) {
        ::close(listing);
        return names;
    }
    ::rewinddir(dir);
    const QByteArray bytes = QFile::encodeName(prefix);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Only as many bytes as the prefix has are compared, so an empty prefix matches every
        // entry.
        if (std::strncmp(name, bytes.constData(), size_t(bytes.size())) != 0)
            continue;
        // These two would otherwise pass for an empty prefix or for ".".
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const QString decoded = QFile::decodeName(name);
        // A name whose bytes do not survive decoding and encoding is left out: the QString would
        // lead later calls to a different name.
        if (QFile::encodeName(decoded) == name)
            names << decoded;
    }
    ::closedir(dir);
    return names;
}

qsizetype Folder::nameMax() const
{
    const long limit = m_fd >= 0 ? ::fpathconf(m_fd, _PC_NAME_MAX) : -1;
    // fpathconf returns -1 both for an error and for "no limit"; either way the default applies.
    return limit > 0 ? qsizetype(limit) : DefaultNameMax;
}

bool Folder::openRead(const QString& name, SysFile& file) const
{
    return openRead(QFile::encodeName(name).constData(), file);
}

bool Folder::openRead(const NativeChar* name, SysFile& file, bool followLinks) const
{
    // O_NONBLOCK keeps a pipe without a writer from blocking the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. O_NOFOLLOW concerns only the last component of
    // the name, where a symbolic link then makes the open fail.
    return file.takeRead(
        ::openat(m_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW)));
}

bool Folder::createNew(const QString& name, quint32 mode, SysFile& file) const
{
    // With O_EXCL an existing name is an error, even if it is a dangling link. The umask still
    // reduces mode here, unlike in createExclusiveNoFollow().
    return file.takeCreated(::openat(m_fd, QFile::encodeName(name).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode)));
}

bool Folder::createExclusiveNoFollow(const QString& name, quint32 mode, SysFile& file) const
{
    if (!file.takeCreated(::openat(m_fd, QFile::encodeName(name).constData(),
                                   O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode))))
        return false;
    // The file is our own and empty: the umask must not keep others from
    // opening it.
    file.setMode(mode);
    // Read again after setMode(), so that the stored status shows the mode now in force.
    file.m_status = file.currentStatus();
    return true;
}

bool Folder::openExistingNoFollow(const QString& name, SysFile& file) const
{
    return file.takeNoFollow(::openat(m_fd, QFile::encodeName(name).constData(),
                                      O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
}

int Folder::remove(const QString& name, bool isDirectory) const
{
    // Without AT_REMOVEDIR unlinkat refuses a directory, and with it removes only an empty one.
    return ::unlinkat(m_fd, QFile::encodeName(name).constData(), isDirectory ? AT_REMOVEDIR : 0) == 0 ? 0 : errno;
}

int Folder::removeIfSame(const QString& name, const FileIdentity& seen) const
{
    // Links are not followed: the entry under the name is compared, as it is the entry that would
    // be removed.
    const FileStatus now = statusOf(name, false);
    if (now.kind == FileKind::Missing)
        return ENOENT;
    if (!(now.identity == seen))
        return ESTALE;
    return remove(name, now.kind == FileKind::Directory);
}

int Folder::removeIfUnchanged(const QString& name, const FileIdentity& seen, const FileTime& changed) const
{
    const FileStatus now = statusOf(name, false);
    if (now.kind == FileKind::Missing)
        return ENOENT;
    // Identity alone does not show that a file was written to, and a file system may give a
    // deleted file's inode number to a new one. The time must therefore match too.
    if (!(now.identity == seen) || !(now.changed == changed))
        return ESTALE;
    return remove(name, now.kind == FileKind::Directory);
}

int Folder::renameNoReplace(const QString& from, const Folder& toFolder, const QString& to) const
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step here, so no file can appear under the target name
    // in between.
    if (::renameat2(m_fd, source.constData(), toFolder.m_fd, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL means that the file system lacks the flag, ENOSYS that the kernel lacks the call.
    // Other errors, such as EEXIST for a taken name, are final answers and must not reach the
    // fallbacks.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // File systems without that flag: a second name fails where one is
    // there, then the first one goes.
    if (::linkat(m_fd, source.constData(), toFolder.m_fd, target.constData(), 0) == 0) {
        ::unlinkat(m_fd, source.constData(), 0);
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // No hard links either (FAT): look, then rename.
    if (toFolder.statusOf(to, false).kind != FileKind::Missing)
        return EEXIST;
    // A plain rename would replace an existing target, hence the look before it.
    return rename(from, toFolder, to);
}

int Folder::writable() const
{
    if (m_fd < 0)
        return m_error ? m_error : EBADF;
    // Creating, renaming or removing an entry needs both write and search permission on the
    // folder. AT_EACCESS checks with the effective user, as the real operations do, and not with
    // the real one.
    return ::faccessat(m_fd, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int Folder::rename(const QString& from, const Folder& toFolder, const QString& to) const
{
    // Both names are resolved against their own folder's descriptor; folders on different file
    // systems give EXDEV.
    return ::renameat(m_fd, QFile::encodeName(from).constData(), toFolder.m_fd, QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

// Makes created, renamed and removed names durable: on Unix, flushing a file does not by itself
// guarantee that its folder entry has reached the disk.
bool Folder::flush() const
{
    // Some file systems cannot flush a folder (EINVAL): nothing to wait for there.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL) {
        m_error = errno;
        return false;
    }
    return true;
}

bool Folder::canFlushFileSystem() const
{
#ifdef Q_OS_LINUX
    struct statfs fs;
    // FUSE is excluded because syncfs there need not reach the process that serves the files. The
    // cast is needed as the type of f_type differs between architectures.
    return m_fd >= 0 && ::fstatfs(m_fd, &fs) == 0 && quint32(fs.f_type) != FUSE_SUPER_MAGIC;
#else
    return false;
#endif
}

bool Folder::flushFileSystem() const
{
#ifdef Q_OS_LINUX
    // Writes out everything pending on the folder's file system, including other programs' data,
    // so one call can cover many files but may take long.
    if (::syncfs(m_fd) == 0)
        return true;
    m_error = errno;
#else
    m_error = ENOSYS;
#endif
    return false;
}

bool Folder::mayReplace(const FileStatus& entry) const
{
    if (m_fd < 0)
        return false;
    if (::faccessat(m_fd, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t user = ::geteuid();
    // Root is not bound by the sticky bit.
    if (user == 0)
        return true;
    const FileStatus folder = status();
    // In a sticky folder, write permission is not enough to replace another user's entry. Mode
    // 01777 has the bit 01000 set and goes on to the owner check, while 0775 does not and is
    // accepted here.
    if (!(folder.mode & S_ISVTX))
        return true;
    // The sticky rule lets either the entry's owner or the folder's owner rename over or remove
    // it.
    return entry.owner == user || folder.owner == user;
}
#endif
