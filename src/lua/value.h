#pragma once

#include <memory>

struct lua_State;

namespace vosa::lua {

// Any script value, kept alive from C++; nil by default. It must not outlive its state. The collector cannot see
// through it, so a value that leads back to its holder stays until it is replaced or the state is closed.
class Value {
public:
    Value() = default;
    Value(lua_State* state, int index);

    explicit operator bool() const { return reference_ != nullptr; }
    void push(lua_State* state) const;

private:
    struct Reference;
    std::shared_ptr<const Reference> reference_;
};

} // namespace vosa::lua
