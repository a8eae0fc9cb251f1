// Loaded into a program with LD_PRELOAD, this notes each frame that the program puts on the display: a line of
// microseconds since the epoch, once the swap has returned, in the file that VOSA_BENCH_SWAPS names. So the start of
// a program and its frames at rest can be timed from outside it, without changing it.
//
// It stands in for the swap of SDL and for those of GLX and EGL beneath it, so that a program on any of them is timed
// alike; a swap made inside another that is noted already is not noted twice.
//
// A frame in which nothing has changed is not shown, so the time between two swaps need not be a frame's. For a
// program that waits for SDL's events, the file that VOSA_BENCH_BUSY names gets a line for each time that it has
// worked between two waits: when it woke, and when it began to wait again.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int openLog(const char* variable) {
    const char* path = std::getenv(variable);
    return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
}

long long microseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

thread_local int depth = 0;

// Held for the length of a swap: the outermost one notes the time once the swap has returned.
class Swapping {
public:
    Swapping() { ++depth; }
    Swapping(const Swapping&) = delete;
    Swapping& operator=(const Swapping&) = delete;

    ~Swapping() {
        static const int log = openLog("VOSA_BENCH_SWAPS");
        if (--depth > 0 || log < 0)
            return;
        dprintf(log, "%lld\n", microseconds());
    }
};

template <class Function>
Function beneath(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto swap = beneath<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    const Swapping swapping;
    swap(window);
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static const auto wait = beneath<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    static const int log = openLog("VOSA_BENCH_BUSY");
    static long long woke = 0;
    if (log >= 0 && woke > 0)
        dprintf(log, "%lld %lld\n", woke, microseconds());
    const int arrived = wait(event, timeout);
    woke = microseconds();
    return arrived;
}

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    static const auto swap = beneath<void (*)(void*, unsigned long)>("glXSwapBuffers");
    const Swapping swapping;
    swap(display, drawable);
}

extern "C" unsigned eglSwapBuffers(void* display, void* surface) {
    static const auto swap = beneath<unsigned (*)(void*, void*)>("eglSwapBuffers");
    const Swapping swapping;
    return swap(display, surface);
}
