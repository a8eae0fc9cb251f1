#include "lua/chunk.h"

#include "base/rates.h"
#include "lua/budget.h"
#include "lua/memory.h"

#include <algorithm>

namespace vosa::lua {
namespace {

// The next slice of what is left, spent and counted before the compiler reads it.
std::string_view takeSlice(lua_State* state, std::string_view& left, std::size_t size) {
    const std::string_view slice = left.substr(0, size);
    left.remove_prefix(slice.size());
    spend(state, static_cast<std::int64_t>(slice.size()) * rates::kInstructionsPerByte);
    Compiling::read(state, slice.size());
    return slice;
}

struct Slices {
    std::string_view left;
    std::size_t size;
};

const char* readSlice(lua_State* state, void* data, size_t* size) {
    auto& slices = *static_cast<Slices*>(data);
    const std::string_view slice = takeSlice(state, slices.left, slices.size);
    *size = slice.size();
    return slice.empty() ? nullptr : slice.data();
}

// The reader that `load` is given. Its upvalues are the text being read, the offset in it, the slice's size, and the
// script's reader, if it gave one, whose pieces are read in turn.
int readSlices(lua_State* state) {
    size_t size = 0;
    const char* text = lua_tolstring(state, lua_upvalueindex(1), &size);
    auto offset = static_cast<std::size_t>(lua_tointeger(state, lua_upvalueindex(2)));
    if (offset >= size && lua_type(state, lua_upvalueindex(4)) == LUA_TFUNCTION) {
        lua_pushvalue(state, lua_upvalueindex(4));
        lua_call(state, 0, 1);
        if (lua_type(state, -1) != LUA_TSTRING)
            return 1; // the end, or a piece that the library refuses
        text = lua_tolstring(state, -1, &size);
        lua_replace(state, lua_upvalueindex(1));
        offset = 0;
    }
    std::string_view left(text, size);
    left.remove_prefix(std::min(offset, size));
    const std::string_view slice =
        takeSlice(state, left, static_cast<std::size_t>(lua_tointeger(state, lua_upvalueindex(3))));
    lua_pushinteger(state, static_cast<lua_Integer>(offset + slice.size()));
    lua_replace(state, lua_upvalueindex(2));
    lua_pushlstring(state, slice.data(), slice.size());
    return 1;
}

} // namespace

int loadChunk(lua_State* state, std::string_view text, const char* chunkName, std::size_t slice) {
    const Compiling compiling(state);
    Slices slices{text, slice};
    return lua_load(state, readSlice, &slices, chunkName, "t");
}

void replaceWithSlices(lua_State* state, int index, std::size_t slice) {
    index = lua_absindex(state, index);
    const bool reader = lua_type(state, index) == LUA_TFUNCTION;
    if (reader)
        lua_pushliteral(state, "");
    else
        lua_pushvalue(state, index);
    lua_pushinteger(state, 0);
    lua_pushinteger(state, static_cast<lua_Integer>(slice));
    if (reader)
        lua_pushvalue(state, index);
    lua_pushcclosure(state, readSlices, reader ? 4 : 3);
    lua_replace(state, index);
}

} // namespace vosa::lua
