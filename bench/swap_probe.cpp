// Loaded into a program with LD_PRELOAD, this notes each frame that the program puts on the display: a line of
// microseconds since the epoch, once the swap has returned, in the file that VOSA_BENCH_SWAPS names. So the start of
// a program and its frames at rest can be timed from outside it, without changing it.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int openLog() {
    const char* path = std::getenv("VOSA_BENCH_SWAPS");
    return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const int log = openLog();
    swap(window);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (log >= 0)
        dprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000);
}
