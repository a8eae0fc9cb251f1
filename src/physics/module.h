#pragma once

#include "base/callback.h"

#include <string_view>

struct lua_State;

namespace vosa::physics {

using Log = Callback<void(std::string_view line)>;

// Pushes the table of the script module `box2d`. It is made on the first call for a state and kept among the state's
// loaded modules. The `Dump` methods write to the log. See docs/physics.md.
void openBox2d(lua_State* state, Log log);

} // namespace vosa::physics
