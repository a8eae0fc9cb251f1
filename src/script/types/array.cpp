#include "lua/array.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

// The arrays that members give, such as a matrix's columns or a plane's vertices: read by an index from 0, written in
// place where the array lets them be, and counted.
constexpr Member kArray[] = {
    {"__index", lua::readElement, kReads, kFree, kMeta},
    {"__newindex", lua::writeElement, kOwn, kFree, kMeta},
    {"__len", lua::arrayLength, kReads, kFree, kMeta},
};

} // namespace

void declareArrayClass(lua_State* state) {
    declareMetatable<lua::Array>(state, "array", kArray);
}

} // namespace vosa::script::types
