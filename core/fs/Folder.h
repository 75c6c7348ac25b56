#pragma once

#include "SysFile.h"

#include <QString>
#include <QStringList>

// A folder opened once. Every name a run creates, renames, looks at or
// removes is taken relative to the folder it opened, never by its path
// again: a folder renamed or replaced by a link while a run works cannot
// send anything elsewhere. The path is kept for messages only. (Windows has
// no descriptor-relative calls; there the path is used.)
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens path (empty: the current folder), following a link at path at
    // this moment. Fails with ENOTDIR for anything but a folder.
    bool open(const QString& path);
    bool isOpen() const { return m_fd >= 0 || m_opened; }
    int error() const { return m_error; }
    const QString& path() const { return m_path; }
    // path joined with name, for messages and for the Windows calls.
    QString filePath(const QString& name) const;

    FileStatus status() const;
    FileStatus statusOf(const QString& name, bool followLinks) const;
    // The file names in the folder that start with prefix (compared as the
    // bytes they are stored as; names that do not decode are left out).
    QStringList namesStartingWith(const QString& prefix) const;
    // The longest file name the folder takes, in bytes.
    qsizetype nameMax() const;

    // As SysFile's calls of the same names, relative to the folder.
    bool openRead(const QString& name, SysFile& file) const;
    // followLinks false: a link at the name fails with ELOOP.
    bool openRead(const NativeChar* name, SysFile& file, bool followLinks = true) const;
    bool createNew(const QString& name, quint32 mode, SysFile& file) const;
    bool createExclusiveNoFollow(const QString& name, quint32 mode, SysFile& file) const;
    bool openExistingNoFollow(const QString& name, SysFile& file) const;

    // Removes a file, link or empty folder. 0 or the error number.
    int remove(const QString& name, bool isDirectory) const;
    // Removes name only while it is still the entry seen (a link as the
    // link, not what it leads to): ESTALE when another entry has the name
    // now, ENOENT when none has. 0 or the error number.
    int removeIfSame(const QString& name, const FileIdentity& seen) const;
    // The same, and only while its change time is still changed: a file
    // written to in place since it was seen stays.
    int removeIfUnchanged(const QString& name, const FileIdentity& seen, const FileTime& changed) const;
    // Renames from (here) to to in folder `to`, replacing a file there.
    int rename(const QString& from, const Folder& toFolder, const QString& to) const;
    // Renames only where nothing has the name `to`: EEXIST otherwise.
    int renameNoReplace(const QString& from, const Folder& toFolder, const QString& to) const;
    // 0 when this user may create and remove entries here, else why not
    // (EACCES, EROFS, ...).
    int writable() const;
    // Puts the folder's entries (names made, renamed, removed) on the disk.
    bool flush() const;
    // Whether flushFileSystem() puts files written in this folder on the
    // device: Linux's syncfs does, except through FUSE, where the program
    // behind the file system need not pass it on to its device.
    bool canFlushFileSystem() const;
    // Puts everything written to the folder's file system on the disk, in
    // one call; where it fails, a write there since the folder was opened
    // failed (another program's too). Elsewhere false with ENOSYS.
    bool flushFileSystem() const;

    // Whether this user may remove or replace an entry with this status
    // (not followed) here: the folder must be writable and searchable, and
    // in a sticky folder the entry or the folder must be the user's own.
    // Root may always. Some file systems decide otherwise at the call.
    bool mayReplace(const FileStatus& entry) const;

private:
    void setPath(const QString& path);

    int m_fd = -1;
    bool m_opened = false; // Windows
    QString m_path;
    QString m_joinPrefix; // the path and a slash; empty for the current folder
    mutable int m_error = 0;
};
