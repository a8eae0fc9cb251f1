#pragma once

#include "script/declaration.h"

// A matcher of our own behind `find`, `match`, `gmatch` and `gsub` of the string table, and so behind the methods of
// every string, which the table's rows (types/string.cpp) put there. It means the same as the stock one, and counts its
// work against the call's budget as it goes, so that a pattern that backtracks without end is stopped as an endless
// loop would be. `rep` is ours too: the same text, made in a few copies, so that its time follows the size of what it
// makes, which the memory limit bounds.
namespace vosa::script::pattern {

// The first match, where it is and what it captured, or only what it captured.
int find(lua_State* state);
int match(lua_State* state);

// A function that gives each match in turn, which runs the row that `gmatch` hands out.
int gmatch(lua_State* state);
extern const Member kMatchNext;

// A copy with each match replaced, and how many were.
int gsub(lua_State* state);

// The text repeated, with a separator between the copies.
int repeat(lua_State* state);

} // namespace vosa::script::pattern
