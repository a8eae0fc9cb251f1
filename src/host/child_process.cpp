#include "host/child_process.h"

#include "base/scope_exit.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vosa::host {
namespace {

// Often enough that a stop is answered long before anyone notices.
constexpr Milliseconds kStopCheck = 20ms;
// The work's limit is of its processor time, which a busy machine does not take from it. A child that is given far
// less of the processor than that, or none, is ended once this many times its limit has passed on the clock.
constexpr int kClockPerProcessorTime = 10;
// What the work may take beyond what this process has mapped already.
constexpr rlim_t kSpareAddressSpace = rlim_t{3} << 30;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBoundsAddressSpace = false; // the sanitizer maps far more than any bound
#else
constexpr bool kBoundsAddressSpace = true;
#endif

rlim_t mappedBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return read ? rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) : 0;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        bytes.remove_prefix(written < 0 ? 0 : std::size_t(written));
    }
    return true;
}

[[noreturn]] void runChild(const std::function<std::string()>& work, int out, pid_t parent, rlim_t mapped) {
    // The child must not outlive the thread that waits for it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
    // Nor keep open the pipe of another child that another thread waits for.
    constexpr int kOut = 3;
    if (out != kOut && dup2(out, kOut) != kOut)
        _exit(1);
    close_range(kOut + 1, ~0U, 0);
    out = kOut;
    if (kBoundsAddressSpace && mapped > 0) {
        const rlimit bound{mapped + kSpareAddressSpace, mapped + kSpareAddressSpace};
        setrlimit(RLIMIT_AS, &bound);
    }
    _exit(writeAll(out, work()) ? 0 : 1);
}

} // namespace

Result<std::string> runInChild(const std::function<std::string()>& work, Milliseconds limit,
                               const std::stop_token& stop) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return failure("no pipe could be made");
    const rlim_t mapped = kBoundsAddressSpace ? mappedBytes() : 0;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        runChild(work, ends[1], parent, mapped);
    }
    close(ends[1]);
    const ScopeExit closeRead([&] { close(ends[0]); });
    if (child < 0)
        return failure("no process could be started");

    bool killed = false;
    const auto kill = [&] {
        ::kill(child, SIGKILL);
        killed = true;
    };
    clockid_t childClock{};
    const bool timed = clock_getcpuclockid(child, &childClock) == 0;
    const auto processorTime = [&] {
        timespec spent{};
        if (!timed || clock_gettime(childClock, &spent) != 0)
            return 0ms;
        return std::chrono::duration_cast<Milliseconds>(std::chrono::seconds(spent.tv_sec) +
                                                        std::chrono::nanoseconds(spent.tv_nsec));
    };
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + kClockPerProcessorTime * limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        const Milliseconds unused = limit - processorTime();
        if (left <= 0ms || unused <= 0ms || stop.stop_requested()) {
            kill();
            break;
        }
        pollfd readable{.fd = ends[0], .events = POLLIN};
        const int ready = poll(&readable, 1, int(std::min({left, unused, kStopCheck}).count()));
        if (ready <= 0)
            continue;
        char chunk[1 << 16];
        const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
        if (got > 0)
            output.append(chunk, std::size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (killed)
        return failure("{}", stop.stop_requested() ? "it was stopped" : "it took too long");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failure("it failed");
    return output;
}

} // namespace vosa::host
