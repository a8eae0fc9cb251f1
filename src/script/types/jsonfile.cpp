#include "base/rates.h"
#include "data/files/json_file.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// A JSON document as plain tables. Whole numbers come out as integers.
// The reader of documents takes none that nests deeper than a few score levels, so that this stays well within the C
// stack; Lua's stack grows as it goes.
void pushJson(lua_State* state, const nlohmann::json& json) {
    luaL_checkstack(state, 3, "the JSON document nests too deep");
    switch (json.type()) {
    case nlohmann::json::value_t::object:
        lua_createtable(state, 0, static_cast<int>(json.size()));
        for (const auto& [key, value] : json.items()) {
            pushJson(state, value);
            lua_setfield(state, -2, key.c_str());
        }
        break;
    case nlohmann::json::value_t::array:
        lua_createtable(state, static_cast<int>(json.size()), 0);
        for (std::size_t index = 0; index < json.size(); ++index) {
            pushJson(state, json[index]);
            lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
        }
        break;
    case nlohmann::json::value_t::string: lua::push(state, json.get<std::string>()); break;
    case nlohmann::json::value_t::boolean: lua_pushboolean(state, json.get<bool>()); break;
    case nlohmann::json::value_t::number_integer: lua_pushinteger(state, json.get<lua_Integer>()); break;
    // One beyond the integers' range becomes a float, as Lua reads such a literal.
    case nlohmann::json::value_t::number_unsigned:
        if (const auto whole = json.get<std::uint64_t>(); whole <= static_cast<std::uint64_t>(LUA_MAXINTEGER))
            lua_pushinteger(state, static_cast<lua_Integer>(whole));
        else
            lua_pushnumber(state, static_cast<lua_Number>(whole));
        break;
    case nlohmann::json::value_t::number_float: lua::pushNumber(state, json.get<double>()); break;
    default: lua_pushnil(state);
    }
}

// A package writes no files, so its documents cannot be saved.
int refuseSave(lua_State* state) {
    return luaL_error(state, "a package may not save files");
}

constexpr Member kSave = {"save", refuseSave, Access::reads, kFree, Kind::handedOut};

// A package's document comes from its archive. Inflating it takes time in step with the bytes that it makes, and
// spends by them; parsing spends by them too, before it starts, at about its cost in instructions.
data::JsonFile openJson(lua_State* state, const char* filename) {
    using rates::kInstructionsPerParsedByte;
    // The archive spends on the inflating.
    Result<std::string> text = scene::readAsset(filename);
    if (text)
        lua::spend(state, static_cast<std::int64_t>(text->size()) * kInstructionsPerParsedByte);
    return data::JsonFile::parse(filename, text);
}

// Reads the document from the package's archive, or else from the assets. Nil for one that is missing or not JSON.
int readJson(lua_State* state) {
    const data::JsonFile document = openJson(state, luaL_checkstring(state, 1));
    pushJson(state, document.json);
    if (document.error.empty())
        return 1;
    lua::push(state, document.error);
    return 2;
}

// The document record, with the name and the document.
int openJsonRecord(lua_State* state) {
    const data::JsonFile document = openJson(state, luaL_checkstring(state, 1));
    lua_createtable(state, 0, 3);
    lua::push(state, document.filename);
    lua_setfield(state, -2, "filename");
    pushJson(state, document.json);
    lua_setfield(state, -2, "json");
    pushDeclared(state, kSave);
    lua_setfield(state, -2, "save");
    return 1;
}

constexpr Member kJsonFileModule[] = {
    {"read", readJson, kReads, kSized},
    {.name = "open", .function = openJsonRecord, .access = kReads, .cost = kSized, .handsOut = &kSave},
};

} // namespace

const Declaration kJsonFileModuleDeclaration{"jsonfile", Declaration::Of::module, kJsonFileModule};

} // namespace vosa::script::types
