#pragma once

#include "base/result.h"

#include <memory>

struct lua_State;

namespace vosa::lua {

// Any script value, kept alive from C++; nil by default. The collector cannot see through it, so a value that leads
// back to its holder stays until it is replaced or the state is closed. Once its state is closed it is nil, and it
// never touches that state again.
class Value {
public:
    Value() = default;
    Value(lua_State* state, int index);

    explicit operator bool() const { return reference_ != nullptr; }
    void push(lua_State* state) const;

    // The state's main thread, or null when the value is nil or its state has been closed or stopped.
    lua_State* state() const;

    // Calls the value, with the arguments that `pushArguments` leaves on the stack, in protected mode. Gives the
    // truth of its first result, false when the state has been closed or stopped, or the error and its traceback.
    template <class F>
    Result<bool> call(F&& pushArguments) const {
        return call(
            [](lua_State* state, void* context) { return (*static_cast<std::remove_reference_t<F>*>(context))(state); },
            &pushArguments);
    }

    Result<bool> call() const {
        return call([](lua_State*) { return 0; });
    }

private:
    Result<bool> call(int (*pushArguments)(lua_State*, void*), void* context) const;

    struct Reference;
    std::shared_ptr<const Reference> reference_;
};

} // namespace vosa::lua
