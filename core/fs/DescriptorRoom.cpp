#include "DescriptorRoom.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/resource.h>

#include <limits>
#endif

int descriptorRoom()
{
#ifdef Q_OS_WIN
    return 512; // the C runtime's default for its own descriptors
#else
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    int open = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) { // counts its own descriptor too
        while (const dirent* entry = ::readdir(fds))
            open += entry->d_name[0] != '.';
        ::closedir(fds);
    } else {
        open = 32; // a guess where the system does not list them
    }
    const rlim_t cap = qMin<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<int>::max()));
    return int(cap) > open ? int(cap) - open : 0;
#endif
}
