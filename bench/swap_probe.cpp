// Loaded into a program with LD_PRELOAD, this notes each frame that the program puts on the display: a line of
// microseconds since the epoch, once the swap has returned, in the file that VOSA_BENCH_SWAPS names. So the start of
// a program and its frames at rest can be timed from outside it, without changing it.
//
// It stands in for the swap of SDL and for those of GLX and EGL beneath it, so that a program on any of them is timed
// alike; a swap made inside another that is noted already is not noted twice.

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

thread_local int depth = 0;

// Held for the length of a swap: the outermost one notes the time once the swap has returned.
class Swapping {
public:
    Swapping() { ++depth; }
    Swapping(const Swapping&) = delete;
    Swapping& operator=(const Swapping&) = delete;

    ~Swapping() {
        static const int log = openLog();
        if (--depth > 0 || log < 0)
            return;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        dprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000);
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
