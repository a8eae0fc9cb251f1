#pragma once

struct lua_State;

namespace vosa::script {

// Keeps a package from making a weak table, at any time. The collector reads a table's mode from its metatable each
// time round, so refusing `__mode` where `setmetatable` is called is not enough: a script could write it into a
// metatable later. So every table that is in use as a metatable gets a guard as its own metatable, which refuses that
// key when the script assigns it; `rawset` refuses it too. Where the metatable had a metatable of its own, the guard
// passes every event on to that one as it stands at the time, so the script sees what the library would show it:
// `getmetatable` gives the script's own metatable, and `setmetatable` changes what the guard passes on to.
//
// Replaces `setmetatable`, `getmetatable` and `rawset` in the global table, and guards the metatable that the global
// table has already. A finaliser (`__gc`) or a mode given to `setmetatable` stops the state, as a late mode does.
void guardMetatables(lua_State* state);

// Pushes the metatable that the script gave the value, or nil: for a table in use as a metatable, the one that its
// guard stands for.
void pushOwnMetatable(lua_State* state, int index);

// Pushes the value's handler of the event as the library would find it, and gives its type; with none, it pushes
// nothing and gives LUA_TNIL, as `luaL_getmetafield` does.
int pushHandler(lua_State* state, int index, const char* event);

} // namespace vosa::script
