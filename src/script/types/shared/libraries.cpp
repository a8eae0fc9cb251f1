#include "lua/state.h"
#include "script/types/shared.h"

// What the replaced functions of Lua's own libraries share.
namespace vosa::script::types {

int callLibrary(lua_State* state) {
    return lua_tocfunction(state, lua_upvalueindex(2))(state);
}

int catching(lua_State* state) {
    const int results = callLibrary(state);
    if (results == 0 || !lua_toboolean(state, -results))
        lua::spend(state, 0);
    return results;
}

} // namespace vosa::script::types
