#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

// The one place that touches the file system: opening, status, listing,
// renaming, removing, flushing, modes and locks. Everything else works on
// what these calls returned, so a file's status read when it was opened is
// handed on instead of being read again. Every failing call keeps the C
// library's error number, so the window can show it in the error caption
// (2 missing, 13 denied, 28 full).

// What a name or a descriptor leads to.
enum class FileKind { Missing, Regular, Directory, Link, Other };

struct FileTime {
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

// Device and inode, so two names for the same file can be told apart from
// two files. Windows reports no inode numbers: there identities are never
// valid and callers compare canonical paths.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;
    bool operator==(const FileIdentity& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode;
    }
};

// A file's status, as one stat call gives it.
struct FileStatus {
    FileKind kind = FileKind::Missing;
    qint64 size = 0;      // of a regular file
    qint64 allocated = 0; // bytes its blocks take on disk
    quint32 mode = 0;     // permission bits, with setuid, setgid and sticky (07777)
    quint32 owner = 0;
    quint32 group = 0;
    qint64 links = 0;
    FileIdentity identity;
    FileTime modified;
    FileTime changed; // the inode's change time, which no user can set back
    int error = 0;    // why the status could not be read (kind Missing then)

    // Fewer blocks than bytes: the file may have holes worth keeping.
    bool sparse() const { return kind == FileKind::Regular && allocated < size; }
};

// The names a file is opened under, in the form the system calls take, so
// a loop over thousands of names can rewrite a few characters in place
// instead of building and converting a text each time.
#ifdef Q_OS_WIN
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif

// A file descriptor that closes itself.
class SysFile {
public:
    SysFile() = default;
    ~SysFile();
    SysFile(const SysFile&) = delete;
    SysFile& operator=(const SysFile&) = delete;

    // Opens an existing regular file (links followed) for reading, without
    // ever waiting: the open does not block on a named pipe, and the kind is
    // checked on the descriptor, so a name swapped for another kind between
    // a look and the open is caught too. A directory fails with EISDIR; a
    // named pipe, socket or device with notRegular() set (and EINVAL).
    bool openRead(const QString& path);
    bool openRead(const NativeChar* path);
    // Creates a new file for writing with the given permission bits (the
    // umask applies); fails if anything exists under the name.
    bool createNew(const QString& path, quint32 mode = 0666);
    // Opens an existing regular file read-only without following a link at
    // the name or waiting; anything else fails (ELOOP, EEXIST, ...).
    bool openExistingNoFollow(const QString& path);
    // Creates a new empty file read-only with exactly mode (umask undone),
    // never through a link.
    bool createExclusiveNoFollow(const QString& path, quint32 mode);
    // Opens a folder, for asking its file system.
    bool openFolder(const QString& path);

    void swap(SysFile& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        std::swap(m_error, other.m_error);
        std::swap(m_notRegular, other.m_notRegular);
        std::swap(m_status, other.m_status);
    }

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int error() const { return m_error; }
    // The last open met something other than a regular file or a directory.
    bool notRegular() const { return m_notRegular; }

    // The status read when the file was opened (read files and opened
    // existing ones) or created.
    const FileStatus& statusAtOpen() const { return m_status; }
    // Reads the status again from the descriptor (kind Missing on failure).
    FileStatus currentStatus();
    // Size when it was opened, or -1.
    qint64 size() const { return m_status.kind == FileKind::Regular ? m_status.size : -1; }

    // Reads up to n bytes at offset; returns bytes read, 0 at the end, -1 on error.
    qint64 readAt(char* buffer, qint64 n, qint64 offset);
    // Writes all n bytes at offset; false on any failure.
    bool writeAllAt(const char* buffer, qint64 n, qint64 offset);
    // Cuts or extends the file to size bytes.
    bool resize(qint64 size);
    // Puts the file's data on the disk.
    bool flush();
    // Sets the permission bits exactly (no umask).
    bool setMode(quint32 mode);
    // Gives the file to owner and group (root only).
    bool setOwner(quint32 owner, quint32 group);
    // Takes an exclusive lock without waiting; false when another open file
    // holds one (error() then EWOULDBLOCK). Files are not locked where the
    // platform keeps open files from being deleted instead (Windows).
    bool tryLock();
    // Closes; a failing close (data that could not be stored) is an error.
    bool close();

private:
    friend class Folder;
    bool refuse(int error, bool notRegular);
    // Takes over a descriptor an open call just returned (-1: that call's
    // errno): a file opened for reading must be a regular file.
    bool takeRead(int fd);
    bool takeRegular(int fd, int otherKindError);
    bool takeNoFollow(int fd);
    bool takeCreated(int fd);

    int m_fd = -1;
    int m_error = 0;
    bool m_notRegular = false;
    FileStatus m_status;
};

#ifndef Q_OS_WIN
// The status a stat call filled in, for the folder-relative calls.
FileStatus statusFromStat(const struct stat& st);
#endif

FileIdentity identityOf(const QString& path, bool followLinks = true);
FileIdentity identityOf(const SysFile& file);

// With followLinks, a link counts as what it points to (a link to nothing is
// Missing); without, a link is a Link. Never opens the file: a named pipe or
// device is looked at, not read.
FileStatus statusOf(const QString& path, bool followLinks);

// Removes a file, link or empty directory (never recursively). Returns 0 or
// the error number.
int removeEntry(const QString& path, bool isDirectory);

// Moves from over to, replacing a file at to. Returns 0 or the error number.
int replaceFile(const QString& from, const QString& to);

// The process's file creation mask, read without changing it.
quint32 creationMask();
// The user this process acts as, and whether it may give files away.
quint32 effectiveUser();
bool mayChangeOwners();

// The longest start of name, cut between characters, that takes at most
// maxBytes bytes as a file name: what is left of a long name once a
// temporary's own characters have their room.
QString leadingCharacters(const QString& name, qsizetype maxBytes);

// Native form of a path, for the loops that build names in place.
#ifdef Q_OS_WIN
std::wstring nativeName(const QString& path);
#else
QByteArray nativeName(const QString& path);
#endif
