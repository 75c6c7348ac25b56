#include "ProgramMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The executable loads no library of its own beyond the C++ runtime: it
// answers --version at once and hands everything else to the program module,
// found beside it (the build folder, Windows) or where the install puts it
// relative to its folder.
namespace {
constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;

bool isVersionRequest(int argc, char** argv)
{
    return argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0);
}

int printVersion()
{
    const bool written = std::fputs("Parzello " PARZELLO_VERSION "\n", stdout) >= 0;
    // A version that did not reach a full disk or a closed pipe failed.
    return std::fflush(stdout) == 0 && written ? ExitDone : ExitFailed;
}

#ifdef _WIN32
using PathString = std::wstring;
constexpr wchar_t Separator = L'\\';

PathString programFolder(const char*)
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

PathString widen(const char* text)
{
    std::wstring wide;
    for (; *text; ++text)
        wide += wchar_t(*text);
    return wide;
}

ProgramMainFunction openProgram(const PathString& path, std::string& why)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    if (HMODULE module = LoadLibraryW(path.c_str()))
        if (auto entry = reinterpret_cast<ProgramMainFunction>(GetProcAddress(module, ProgramMainSymbol)))
            return entry;
    why = "error " + std::to_string(GetLastError());
    return nullptr;
}

void printPath(const PathString& path) { std::fwprintf(stderr, L"%ls", path.c_str()); }
#else
using PathString = std::string;

// Without /proc (a chroot), the program is found as the shell found it: a
// name without a slash through PATH, never in the current folder, where
// anyone could have put a module of that name.
std::string programPath(const char* argv0)
{
#ifdef __linux__
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length > 0 && size_t(length) < sizeof buffer)
        return std::string(buffer, size_t(length));
#endif
    if (!argv0 || !*argv0)
        return {};
    if (std::strchr(argv0, '/'))
        return argv0;
    const char* path = std::getenv("PATH");
    for (const char* start = path ? path : ""; *start;) {
        const char* end = std::strchr(start, ':');
        const std::string folder(start, end ? size_t(end - start) : std::strlen(start));
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + '/' + argv0;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (!end)
            break;
        start = end + 1;
    }
    return {};
}

PathString programFolder(const char* argv0)
{
    const std::string path = programPath(argv0);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

PathString widen(const char* text) { return text; }

ProgramMainFunction openProgram(const PathString& path, std::string& why)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return nullptr;
    // Only a file: opening a named pipe put there would wait forever.
    if (!S_ISREG(status.st_mode)) {
        why = "not a file";
        return nullptr;
    }
    // Its own copy of the core binds to itself, not to anything loaded later.
    if (void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL))
        if (auto entry = reinterpret_cast<ProgramMainFunction>(::dlsym(module, ProgramMainSymbol)))
            return entry;
    const char* error = ::dlerror();
    why = error ? error : "no entry point";
    return nullptr;
}

void printPath(const PathString& path) { std::fputs(path.c_str(), stderr); }
#endif
}

int main(int argc, char* argv[])
{
    if (isVersionRequest(argc, argv))
        return printVersion();
    const PathString folder = programFolder(argc > 0 ? argv[0] : nullptr);
    std::string why;
    PathString reported = widen(PARZELLO_PROGRAM_MODULE);
    if (folder.empty()) {
        // Never looked for in the current folder instead.
        why = "the program's own folder is unknown";
    } else {
        const PathString candidates[] = {folder + widen(PARZELLO_PROGRAM_MODULE),
                                         folder + widen(PARZELLO_MODULE_DIR "/" PARZELLO_PROGRAM_MODULE)};
        reported = candidates[1];
        for (const PathString& path : candidates) {
            if (const ProgramMainFunction programMain = openProgram(path, why))
                return programMain(argc, argv);
            if (!why.empty()) { // there, but not loadable: that is the news
                reported = path;
                break;
            }
        }
    }
    // Without the module there is no catalogue to say it in the user's
    // language: both languages, then what the system said.
    std::fputs("Parzello: Die Installation ist unvollständig, es fehlt / The installation is incomplete, missing: ",
               stderr);
    printPath(reported);
    if (!why.empty())
        std::fprintf(stderr, " (%s)", why.c_str());
    std::fputs("\n", stderr);
    return ExitFailed;
}
