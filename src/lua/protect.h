#pragma once

#include "base/result.h"

#include <lua.hpp>

#include <memory>
#include <type_traits>

// How C++ calls into a state: in protected mode, within the period's budget (budget.h), with what must hold meanwhile.
namespace vosa::lua {

// What must hold while C++ runs the scripts of a state, such as where their files come from. It is made at the start of
// each protected call into the state, and dropped at its end. The state's owner sets it once.
using Entry = std::shared_ptr<void> (*)(lua_State* state);
void setEntry(lua_State* state, Entry entry);

// Runs the function with the stack in protected mode, so that a script error cannot escape it. The error comes back as
// its text, with a traceback. The state's entry holds meanwhile. Where the period's budget is spent it does not run the
// function (see `skipsCalls`).
Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context);

template <class F>
Result<> protect(lua_State* state, F&& function) {
    return protect(
        state, [](lua_State* inner, void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(inner); },
        &function);
}

} // namespace vosa::lua
