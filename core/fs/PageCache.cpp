#include "PageCache.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>
#endif

bool rangeInMemory(int fd, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    if (length <= 0)
        return true;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const qint64 start = offset / page * page;
    const qint64 span = offset + length - start;
    // Mapping a range reads nothing; mincore only looks the pages up.
    void* map = ::mmap(nullptr, size_t(span), PROT_READ, MAP_SHARED, fd, off_t(start));
    if (map == MAP_FAILED)
        return true;
    std::vector<unsigned char> resident(size_t((span + page - 1) / page));
    const bool known = ::mincore(map, size_t(span), resident.data()) == 0;
    ::munmap(map, size_t(span));
    if (!known)
        return true;
    const auto inMemory = std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; });
    // Nearly all of it: a few pages read from the disk do not matter.
    return inMemory * 8 >= qint64(resident.size()) * 7;
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
    return true;
#endif
}
