#include "base/strings.h"
#include "gateway/gateway.h"

#include <CLI/CLI.hpp>

#include <csignal>

namespace {

using namespace vosa;

// A device's hash is its password on the public paths, where it is the last segment but one.
std::string withoutHash(const std::string& path) {
    if (!path.starts_with("/api/public/") || !contains(path, "/devices/"))
        return path;
    auto segments = split(path, '/');
    segments[segments.size() - 2] = "{hash}";
    return fmt::format("{}", fmt::join(segments, "/"));
}

void logReply(const gateway::Request& request, const gateway::Reply& reply) {
    fmt::print(stderr, "{} {} {}\n", reply.status, request.method, withoutHash(request.path));
}

} // namespace

int main(int argc, char** argv) try {
    gateway::Options options;
    CLI::App command("Stands in for the operator's gateway and sign-on server, on loopback.");
    command.add_option("--state", options.stateDir, "Where it keeps everything between runs")->required();
    command.add_option("--port", options.port, "The port; by default that of the last run")
        ->check(CLI::Range(1, 65535));
    command.add_option("--data", options.dataFile, "Another family to start from")->check(CLI::ExistingFile);
    command.add_flag_callback(
        "--verbose", [&] { options.onReply = logReply; }, "Write a line for each request");
    CLI11_PARSE(command, argc, argv);

    // Blocked before any thread starts, so that they all leave these signals to sigwait.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    const auto running = gateway::Gateway::start(options);
    if (!running) {
        fmt::print(stderr, "{}\n", running.error());
        return 1;
    }
    fmt::print("{}\n", (*running)->origin());
    std::fflush(stdout);

    int received = 0;
    sigwait(&endings, &received);
} catch (const std::exception& fault) {
    fmt::print(stderr, "{}\n", fault.what());
    return EXIT_FAILURE;
}
