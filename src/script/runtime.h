#pragma once

#include "content/packages/package_runtime.h"

#include <functional>
#include <string>

struct lua_State;

namespace vosa::script {

// Runs each top-level package in a Lua state of its own, which only it uses and which ends with it. Used on the app
// thread only.
class Runtime final : public content::PackageRuntime {
public:
    Result<std::unique_ptr<content::RunningPackage>> run(const content::PackageModule& module) override;
};

// What the engine says of its compiler, for the start-up's log: whether it makes native code, the processor, its
// options and its version, separated by commas. It never makes native code, so every script runs interpreted.
std::string compilerReport();

// Compiles a package's module as text in the state, runs it, and calls the `new` of its table with the arguments that
// `pushArguments` leaves on the stack, while the archive is where every file comes from. The failure names the chunk.
Result<std::shared_ptr<scene::Node>> buildPackage(lua_State* state, const content::PackageModule& module,
                                                  const std::function<int(lua_State*)>& pushArguments);

} // namespace vosa::script
