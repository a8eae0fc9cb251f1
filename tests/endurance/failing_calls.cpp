/*
 * Stands between the test binary and five system calls, and makes one chosen call fail with an
 * errno as a full or broken disk would. Arming sets a folder, a kind of call and a countdown in
 * one state guarded by a mutex. The wrappers for open and rename match by path; those for write,
 * sync and close match by descriptors that the open wrapper recorded. Calls that don't strike go
 * on to the real function.
 */
#include "endurance/failing_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

extern "C" {
int __real_mkostemp(char* pattern, int flags);
ssize_t __real_write(int descriptor, const void* data, size_t size);
int __real_fdatasync(int descriptor);
int __real_close(int descriptor);
int __real_rename(const char* from, const char* to);
}

namespace vosa::test {
namespace {

// Sockets of the stand-in and the log come through here as well, from other threads.
struct Armed {
    std::mutex mutex;
    std::string folder;
    SaveCall call = SaveCall::open;
    int remaining = 0;
    bool struck = false;
    std::set<int> descriptors; // of files opened in the folder
};

Armed& armed() {
    static Armed state;
    return state;
}

bool inFolder(const Armed& state, const char* path) {
    // Every path starts with an empty string, so without the first check all files would match
    // before anything is armed.
    return !state.folder.empty() && std::string_view(path).starts_with(state.folder);
}

// Counts a call that belongs to the folder, and tells whether it is the one to fail.
bool strikes(Armed& state, SaveCall call) {
    // The caller holds the mutex. Only calls of the armed kind count down: with 3 armed, two pass
    // and the third strikes, leaving 0, which also means disarmed.
    if (state.remaining == 0 || state.call != call || --state.remaining > 0)
        return false;
    state.struck = true;
    return true;
}

bool strikesDescriptor(int descriptor, SaveCall call) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    // The folder check comes first, so that a socket's write doesn't use up the count.
    return state.descriptors.contains(descriptor) && strikes(state, call);
}

} // namespace

void FailingCalls::arm(const std::filesystem::path& folder, SaveCall call, int nth) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.folder = folder.string();
    state.call = call;
    state.remaining = nth;
    state.struck = false;
}

void FailingCalls::disarm() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    // `struck` stays as it is, so a test can still ask after disarming.
    state.remaining = 0;
}

bool FailingCalls::struck() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    return state.struck;
}

} // namespace vosa::test

using vosa::test::SaveCall;

extern "C" {

int __wrap_mkostemp(char* pattern, int flags) {
    auto& state = vosa::test::armed();
    std::unique_lock lock(state.mutex);
    const bool watched = inFolder(state, pattern);
    if (watched && strikes(state, SaveCall::open)) {
        errno = ENOSPC;
        return -1;
    }
    lock.unlock();
    const int descriptor = __real_mkostemp(pattern, flags);
    if (watched && descriptor >= 0) {
        lock.lock();
        state.descriptors.insert(descriptor);
    }
    return descriptor;
}

// A failing write has written half of what it was given.
ssize_t __wrap_write(int descriptor, const void* data, size_t size) {
    if (!vosa::test::strikesDescriptor(descriptor, SaveCall::write))
        return __real_write(descriptor, data, size);
    // Of 9 bytes 4 reach the file; of a single byte none.
    if (size > 1)
        __real_write(descriptor, data, size / 2);
    // Set last, since the real write may change errno itself.
    errno = ENOSPC;
    return -1;
}

int __wrap_fdatasync(int descriptor) {
    if (!vosa::test::strikesDescriptor(descriptor, SaveCall::sync))
        return __real_fdatasync(descriptor);
    errno = EIO;
    return -1;
}

// A failing close has closed the file all the same, as the system's does.
int __wrap_close(int descriptor) {
    const bool strike = vosa::test::strikesDescriptor(descriptor, SaveCall::close);
    {
        auto& state = vosa::test::armed();
        const std::lock_guard lock(state.mutex);
        // Forgotten before the real close, because from then on the system may give the same
        // number to another thread's file or socket.
        state.descriptors.erase(descriptor);
    }
    const int closed = __real_close(descriptor);
    if (!strike)
        return closed;
    errno = EIO;
    return -1;
}

int __wrap_rename(const char* from, const char* to) {
    auto& state = vosa::test::armed();
    std::unique_lock lock(state.mutex);
    if (inFolder(state, from) && strikes(state, SaveCall::rename)) {
        errno = EIO;
        return -1;
    }
    lock.unlock();
    return __real_rename(from, to);
}

} // extern "C"
