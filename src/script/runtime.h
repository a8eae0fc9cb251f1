#pragma once

#include "base/checked_build.h"
#include "content/packages/package_runtime.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace vosa::lua {
class State;
}

namespace vosa::script {

// What all that the app runs of one package within a frame may take together: its constructor, its nodes' steps and
// hooks, its tweens' completions and timers, its lazy loaders and every other call back from the scene. A bound of 0
// is none.
struct PackageLimits {
    // Each takes a small part of a second: a package that runs on past them is stopped, and the app goes on, with the
    // next frame within a second. The heaviest package the app shows, a constructor that decodes four pictures of
    // 2048x2048 from its archive, is well within them in either build. The instructions are those of the work that C
    // does for the package, which the bindings spend.
    std::int64_t instructions = 50'000'000;
    // Of the app thread's processor time inside the frame's calls into packages, C++ work done for the package
    // included, such as decoding its pictures. Every package that runs in the frame shares it. The checkers' build
    // runs the app's own code some three times slower, and gives it as much more.
    std::chrono::milliseconds time{500 * kCheckedSlowdown};
    // Whether the script's own instructions count as well: a test's setting, where a bound must not depend on the
    // machine's speed.
    bool countEachInstruction = false;
    // What its Lua state may hold, with the pixels and buffers that C++ holds for its values and nodes: room for four
    // pictures of the image node's largest size, 64 MiB, and as much again for its tables and garbage not yet
    // collected.
    std::size_t memory = std::size_t{160} << 20;
    // What Lua itself may hold of that, but its characters, with each table, function, userdata and thread counted at
    // 128 bytes more than its size: the collector settles a chain of weak keys in one step that nothing can stop, in
    // time that grows with the square of its length, and a chain built in either order that fits in this is settled
    // within half a second (docs/packages.md). A list of 100,000 numbers fits, and so does a model of 10,000 faces.
    std::size_t heap = std::size_t{7} << 19;
};

// Runs each top-level package in a Lua state of its own, which only it uses and which ends with it. Used on the app
// thread only.
class Runtime final : public content::PackageRuntime {
public:
    Result<std::unique_ptr<content::RunningPackage>> run(const content::PackageModule& module) override;

    // The names of the modules that a package's `require` finds bound, in order.
    std::vector<std::string> moduleNames() const;

    // A state as a package gets it, with its limits and every module bound, and no package in it: for listing what a
    // package reaches, and the rows that it was declared with (`declaredMembers`).
    std::unique_ptr<lua::State> openState() const;

    // For the packages that are run from now on.
    PackageLimits limits;
};

// A state as a package's runs in, with its limits and every module bound, before any package is in it.
std::unique_ptr<lua::State> openPackageState(const PackageLimits& limits);

// A package that the caller built in a state of its own (`openPackageState`, `buildPackage`), which from now on ends
// with it as a package that `Runtime::run` gave does: what it hung on the app's nodes goes, and the app's own comes
// back.
std::unique_ptr<content::RunningPackage> keepRunning(std::unique_ptr<lua::State> state,
                                                     std::shared_ptr<scene::Node> node, std::string chunkName);

// What the engine says of its compiler, for the start-up's log: whether it makes native code, the processor, its
// options and its version, separated by commas. It never makes native code, so every script runs interpreted.
std::string compilerReport();

// Compiles a package's module as text in the state, runs it, and calls the `new` of its table with the arguments that
// `pushArguments` leaves on the stack, while the archive is where every file comes from. The failure names the chunk.
Result<std::shared_ptr<scene::Node>> buildPackage(lua_State* state, const content::PackageModule& module,
                                                  const std::function<int(lua_State*)>& pushArguments);

} // namespace vosa::script
