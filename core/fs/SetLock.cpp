#include "SetLock.h"

#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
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
SetLock::Status SetLock::acquire(const Folder& folder, const QString& baseFileName)
{
    release();
    m_path = lockFileName(folder.filePath(baseFileName));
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

#else
SetLock::Status SetLock::acquire(const Folder& folder, const QString& baseFileName)
{
    release();
    m_folder = &folder;
    m_name = QStringLiteral(".") + baseFileName + QStringLiteral(".pzlk");
    m_path = folder.filePath(m_name);
    m_nameTaken = false;
    // Another run may remove the file between our open and our lock; each
    // round of that race means another run finished, so a few rounds do.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Made afresh, readable by all, so other users' runs can open it to
        // find it locked. One that is there is opened read-only as it is:
        // another user's lock file can be locked too, and a user's own file
        // under that name keeps its mode. No link is followed and nothing
        // waits (a pipe put there opens at once and is refused).
        SysFile file;
        if (!folder.createExclusiveNoFollow(m_name, 0644, file)) {
            if (file.error() == ENAMETOOLONG)
                return Status::Acquired;
            if (file.error() != EEXIST) {
                m_error = file.error();
                return Status::Failed;
            }
            if (!folder.openExistingNoFollow(m_name, file)) {
                if (file.error() == ENOENT)
                    continue;
                m_error = file.error();
                m_nameTaken = true;
                return Status::Failed;
            }
        }
        if (!file.tryLock()) {
            if (file.error() == EWOULDBLOCK)
                return Status::Busy;
            m_error = file.error();
            return Status::Failed;
        }
        if (folder.statusOf(m_name, false).identity == file.statusAtOpen().identity) {
            m_file.swap(file);
            return Status::Acquired;
        }
    }
    m_error = EAGAIN;
    return Status::Failed;
}

// The name is removed while the lock is still held, and only if it still
// leads to the locked file; no other run removes it while we hold it. Lock
// files stay empty: a file with content under that name, or one of another
// user's, is used as a lock but never removed.
void SetLock::release()
{
    if (!m_file.isOpen())
        return;
    const FileStatus held = m_file.currentStatus();
    if (m_folder && held.kind == FileKind::Regular && held.size == 0 && held.owner == effectiveUser())
        m_folder->removeIfSame(m_name, held.identity);
    m_file.close();
}

#endif
