#include "host/assertion_trap.h"

#include <dlfcn.h>

#include <csetjmp>

namespace vosa::host {
namespace {

thread_local std::jmp_buf* trap = nullptr;

using AssertFail = void (*)(const char*, const char*, unsigned, const char*);

} // namespace

bool runTrappingAssertions(void (*work)(void*), void* context) {
    std::jmp_buf here;
    std::jmp_buf* const outer = trap;
    // Nothing with a destructor lives in this frame, which the jump returns to.
    if (setjmp(here) != 0) {
        trap = outer;
        return false;
    }
    trap = &here;
    work(context);
    trap = outer;
    return true;
}

} // namespace vosa::host

// The C library's report of a failed assertion, which the libraries that the app links call in its place: inside a
// trap it jumps back to it, and anywhere else it hands over to the C library's own.
extern "C" [[noreturn]] void __assert_fail(const char* assertion, const char* file, unsigned line,
                                           const char* function) noexcept {
    if (std::jmp_buf* const jump = vosa::host::trap)
        std::longjmp(*jump, 1);
    static const auto original = reinterpret_cast<vosa::host::AssertFail>(dlsym(RTLD_NEXT, "__assert_fail"));
    original(assertion, file, line, function);
    __builtin_unreachable();
}
