#pragma once

struct lua_State;

namespace vosa::script {

// What a package may use of the language: the base library, `string`, `table`, `math`, `utf8` and `coroutine`. It
// cannot reach files, the system or the debugger, and it loads only source text, never compiled chunks. `print` goes
// to the log, and `require` finds the modules that the runtime binds, and else the package's own script files. What
// could run on where the state's budget does not see it is bounded: message handlers, finalisers (refused), the
// closing handlers of a wrapped coroutine, patterns and the library's loops over a count that the script gives.
// Metatables and weak tables are the library's own; what the collector spends on weak keys is bounded by the heap's
// limit (see PackageLimits). The app's helpers that stand in the global table and in `string` come with them.
void openSandbox(lua_State* state);

// The name that a module's file has without its ending: "a.b" is "a/b".
std::string moduleFile(std::string name);

} // namespace vosa::script
