#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct lua_State;

namespace vosa::lua {
class MemoryCharge;
}

namespace vosa::script {

// Takes the memory of an array of so many elements from the package, before it is made, so that an array past the
// package's limit is never made: the package is stopped instead.
std::shared_ptr<const lua::MemoryCharge> chargeIntArray(lua_State* state, std::size_t count);

// Pushes a new integer array of the package's, indexed from 0, which holds the charge for as long as it lives.
int pushIntArray(lua_State* state, std::vector<std::int32_t> elements, std::shared_ptr<const lua::MemoryCharge> taken);

} // namespace vosa::script
