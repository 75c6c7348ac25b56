#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// A file descriptor that closes itself, with the few calls the engines need.
// Every failing call leaves the C library's error number in error(), so the
// window can show it in the error caption (2 missing, 13 denied, 28 full).
class SysFile {
public:
    SysFile() = default;
    ~SysFile();
    SysFile(const SysFile&) = delete;
    SysFile& operator=(const SysFile&) = delete;

    // Opens an existing regular file (links followed) for reading, without
    // ever waiting: a directory fails with EISDIR; a named pipe, socket or
    // device fails with notRegular() set (and EINVAL), also when the name
    // was swapped for one between the check and the open.
    bool openRead(const QString& path);
    // Creates a new file for writing; fails if anything exists under the name.
    // The mode is masked by the umask, as for every new file.
    bool createNew(const QString& path, int mode = 0666);

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int error() const { return m_error; }
    // The last open met something other than a regular file or a directory.
    bool notRegular() const { return m_notRegular; }
    // When opened for reading: the file took fewer blocks than its size, so
    // it may have holes worth keeping.
    bool sparseAtOpen() const { return m_sparseAtOpen; }

    // Size of the open file, or -1.
    qint64 size();
    // Reads up to n bytes at offset; returns bytes read, 0 at the end, -1 on error.
    qint64 readAt(char* buffer, qint64 n, qint64 offset);
    // Writes all n bytes at the current position; false on any failure.
    bool writeAll(const char* buffer, qint64 n);
    // Closes; a failing close (data that could not be stored) is an error.
    bool close();

private:
    int m_fd = -1;
    int m_error = 0;
    bool m_notRegular = false;
    bool m_sparseAtOpen = false;
};

// Device and inode of a path (following links), so two names for the same
// file can be told apart from two files.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;
    bool operator==(const FileIdentity& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode;
    }
};
FileIdentity identityOf(const QString& path, bool followLinks = true);
FileIdentity identityOf(const SysFile& file);

// What a name leads to: with followLinks, a link counts as what it points to
// (a link to nothing is Missing); without, a link is a Link.
enum class FileKind { Missing, Regular, Directory, Link, Other };
struct FileStatus {
    FileKind kind = FileKind::Missing;
    qint64 size = 0; // of a regular file
};
// Never opens the file: a named pipe or device is looked at, not read.
FileStatus statusOf(const QString& path, bool followLinks);

// The names (without folder) in folder that start with prefix, compared
// literally (without case on Windows), hidden ones included. Reads only the
// names: nothing is looked up per entry, so a folder of many files is quick.
QStringList entryNamesStartingWith(const QString& folder, const QString& prefix);

// Removes a file, link or empty directory (never recursively). Returns 0 or
// the error number.
int removeEntry(const QString& path, bool isDirectory);

// Moves from over to, replacing a file at to. Returns 0 or the error number.
int replaceFile(const QString& from, const QString& to);
