#include "ProgramFolder.h"

#include <QFile>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef Q_OS_WIN
namespace {
QByteArray realProgramPath(const char* argv0)
{
    char resolved[PATH_MAX];
    if (::realpath("/proc/self/exe", resolved))
        return resolved;
    QByteArray given(argv0 ? argv0 : "");
    if (!given.isEmpty() && !given.contains('/'))
        given = QFile::encodeName(QStandardPaths::findExecutable(QFile::decodeName(given)));
    if (!given.isEmpty() && ::realpath(given.constData(), resolved))
        return resolved;
    return {};
}

// Another user may add, rename or remove entries: the folder is not root's
// or this user's, or others may write to it, or a group that is not this
// user's own. Where only the entries matter (a folder above the program's),
// a sticky folder keeps others from renaming what is not theirs.
bool othersMayChange(const struct stat& folder, bool itsEntriesOnly)
{
    if (folder.st_uid != 0 && folder.st_uid != ::geteuid())
        return true;
    const bool othersWrite = (folder.st_mode & S_IWOTH) || ((folder.st_mode & S_IWGRP) && folder.st_gid != ::getegid());
    return othersWrite && !(itsEntriesOnly && (folder.st_mode & S_ISVTX));
}
}
#endif

QString folderOthersMayChange(const char* argv0)
{
#ifdef Q_OS_WIN
    Q_UNUSED(argv0);
    return {};
#else
    const QByteArray program = realProgramPath(argv0);
    const qsizetype lastSlash = program.lastIndexOf('/');
    if (lastSlash < 0)
        return {};
    const QByteArray programFolder = lastSlash == 0 ? QByteArray("/") : program.left(lastSlash);
    for (qsizetype end = 0; end >= 0; end = programFolder.indexOf('/', end + 1)) {
        const QByteArray folder = end == 0 ? QByteArray("/") : programFolder.left(end);
        struct stat st;
        if (::stat(folder.constData(), &st) != 0 || othersMayChange(st, true))
            return QFile::decodeName(folder);
    }
    struct stat st;
    if (::stat(programFolder.constData(), &st) != 0 || othersMayChange(st, false))
        return QFile::decodeName(programFolder);
    return {};
#endif
}
