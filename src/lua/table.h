#pragma once

#include "lua/function.h"

namespace vosa::lua {

// Fills the table that is on top of the stack, such as a module's, with functions and constants.
class Table {
public:
    explicit Table(lua_State* state) : state_(state), index_(lua_gettop(state)) {}

    lua_State* state() const { return state_; }

    template <class Guard = Unguarded>
    Table& function(const char* name, auto function) {
        pushFunction<Guard>(state_, function);
        return popInto(name);
    }

    Table& constant(const char* name, const auto& value) {
        push(state_, value);
        return popInto(name);
    }

    // Takes the value on top of the stack.
    Table& popInto(const char* name) {
        lua_setfield(state_, index_, name);
        return *this;
    }

private:
    lua_State* state_;
    int index_;
};

} // namespace vosa::lua
