// A library another user plants beside the program: once loaded, it creates
// the file PLANTED_MARK names, so a test sees that it ran.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void leaveMark()
{
    if (const char* mark = std::getenv("PLANTED_MARK")) {
        const int file = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file >= 0)
            ::close(file);
    }
}

extern "C" __attribute__((visibility("default"))) int parzelloProgramMain(int, char**)
{
    leaveMark();
    return 0;
}
