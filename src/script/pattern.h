#pragma once

struct lua_State;

namespace vosa::script {

// Puts a matcher of our own behind `find`, `match`, `gmatch` and `gsub` of the string table, and so behind the methods
// of every string. It means the same as the stock one, and counts its work against the call's budget as it goes, so
// that a pattern that backtracks without end is stopped as an endless loop would be. `rep` is ours too: the same
// text, made in a few copies, so that its time follows the size of what it makes, which the memory limit bounds.
void openStringFunctions(lua_State* state);

} // namespace vosa::script
