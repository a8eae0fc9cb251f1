#pragma once

#include "base/callback.h"
#include "base/result.h"

#include <cstdint>
#include <memory>

struct lua_State;

namespace vosa::lua {

// Owns a Lua state. What C++ keeps of it (a Value, a script callback) learns through `isOpen` when it has been closed,
// and from then on leaves it alone.
class State {
public:
    State();
    State(const State&) = delete;
    ~State() { close(); }

    lua_State* get() const { return state_; }

    // Collects everything the scripts held, C++ objects included, and ends the state. It may be called twice.
    void close();

    // Bounds each call from C++ into the state, with all that it calls in turn, to this many instructions of the
    // scripts, so that one that runs on for ever cannot hang the app. A call that runs past them fails, and from then
    // on the state is stopped: nothing of it runs any more, as though it had been closed.
    void limitInstructions(std::int64_t instructions);

    // Told once, after the call that stopped the state has returned.
    void whenStopped(Callback<void()> stopped);

private:
    lua_State* state_;
};

// Whether the state has been stopped for running too long.
bool isStopped(lua_State* state);

// A token that lives exactly as long as the state that it was taken from. Empty for a state that no State owns, which
// is then taken to stay open.
struct Life {
    explicit Life(lua_State* state);
    bool isOpen() const { return !tracked || !token.expired(); }

    std::weak_ptr<void> token;
    bool tracked = false;
};

// What must hold while C++ runs the scripts of a state, such as where their files come from. It is made at the start of
// each protected call into the state, and dropped at its end. The state's owner sets it once.
using Entry = std::shared_ptr<void> (*)(lua_State* state);
void setEntry(lua_State* state, Entry entry);

// Runs the function with the stack in protected mode, so that a script error cannot escape it. The error comes back as
// its text, with a traceback. The state's entry holds meanwhile.
Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context);

template <class F>
Result<> protect(lua_State* state, F&& function) {
    return protect(
        state, [](lua_State* inner, void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(inner); },
        &function);
}

} // namespace vosa::lua
