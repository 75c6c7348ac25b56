#pragma once

#include "Folder.h"
#include "SysFile.h"

#include <QString>

#include <cerrno>

// One run per part set, across windows, processes and users.
//
// A split of S deletes and writes S.dd0001, ...; a join into S reads those
// parts and finally puts a new file at S. Both are keyed by the base name S,
// so both take the same lock: an exclusive flock() on a small lock file
// beside S, named "." + S's file name + ".pzlk". Why a file of its own:
// - a lock on the source or on an old part protects nothing once the split
//   deletes that part or the join replaces the source, and the base name of
//   a join often does not exist yet;
// - a file in the set's own folder is reached by every path to that folder
//   (relative, through links, from another user), where a table of names in
//   one process would see two different strings;
// - flock() belongs to the open file, so the kernel drops it when a process
//   dies, and a second open in the same process conflicts as well.
// The name can never belong to a set (it ends in ".pzlk", not ".dd" and four
// characters) and fits 255 bytes for every base name whose parts fit.
//
// The holder removes the file before it lets go of the lock. A run that
// opened the file just before that removal finds, once it holds the lock,
// that the name no longer leads to the file it locked, and starts again
// with a fresh one. A lock file left by a killed run holds no lock: the next
// run of the set takes it over and removes it when done.
class SetLock {
public:
    enum class Status {
        Acquired,
        Busy,   // another run holds the set
        Failed, // the lock file cannot be made: error() tells why
    };

    SetLock() = default;
    ~SetLock();
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    // Takes the lock of baseFileName's set in an opened folder without
    // waiting; the folder must stay open while the lock is held. A base name
    // too long for any part to exist is acquired without a file: no other
    // run can touch a set that cannot be named.
    Status acquire(const Folder& folder, const QString& baseFileName);
    void release();
    int error() const { return m_error; }
    // Failed because something that cannot be used sits under the lock
    // file's name (a folder, pipe or link, or a file this user may not
    // open): the message then names that entry, with error().
    bool nameTaken() const { return m_nameTaken; }

    static QString lockFileName(const QString& baseName);

private:
    const Folder* m_folder = nullptr;
    QString m_name; // of the lock file, in m_folder
    QString m_path;
    qintptr m_handle = -1; // Windows
    SysFile m_file;        // elsewhere
    int m_error = 0;
    bool m_nameTaken = false;
};

