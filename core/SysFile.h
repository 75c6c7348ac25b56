#pragma once

#include <QString>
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

    // Opens an existing regular file for reading; a directory fails with EISDIR.
    bool openRead(const QString& path);
    // Creates a new file for writing; fails if anything exists under the name.
    bool createNew(const QString& path);

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int error() const { return m_error; }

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

// Removes a file, link or empty directory (never recursively). Returns 0 or
// the error number.
int removeEntry(const QString& path, bool isDirectory);

// Moves from over to, replacing a file at to. Returns 0 or the error number.
int replaceFile(const QString& from, const QString& to);
