#include "data/files/zip.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

// What an archive gives for what it cannot read: nothing, and true for the failure.
int failedRead(lua_State* state) {
    lua_pushnil(state);
    lua_pushboolean(state, true);
    return 2;
}

// Inflating takes time in step with the bytes that it makes, and the archive spends from the budget by them.
Result<std::string> readEntry(scene::Archive& archive, const std::string& name) {
    return archive.readAll(name);
}

int readAll(lua_State* state) {
    const auto text = readEntry(lua::get<scene::Archive>(state, 1), luaL_checkstring(state, 2));
    if (!text)
        return failedRead(state);
    lua::push(state, *text);
    lua_pushboolean(state, false);
    return 2;
}

int list(lua_State* state) {
    auto* zip = dynamic_cast<data::Zip*>(&lua::get<scene::Archive>(state, 1));
    const auto names = zip ? zip->list() : Result<std::vector<std::string>>();
    if (!zip || !names || names->empty())
        return failedRead(state);
    lua_createtable(state, static_cast<int>(names->size()), 0);
    for (std::size_t index = 0; index < names->size(); ++index) {
        lua::push(state, (*names)[index]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}

// Every archive that a package reaches is one that the app still reads its files from, for as long as the package's
// nodes live, and closes itself: closing it does nothing.
int close(lua_State*) {
    return 0;
}

constexpr Member kArchive[] = {
    {"readAll", readAll, kReads, kSized, kMethod},
    {"list", list, kReads, kFree, kMethod},
    {"close", close, kReads, kFree, kMethod},
};

} // namespace

void declareZipClass(lua_State* state) {
    declareClass<scene::Archive>(state, "Zip", kArchive);
}

} // namespace vosa::script::types
