#pragma once

#include "base/rates.h"

#include <lua.hpp>

#include <cstddef>
#include <string_view>

// The one way in which a state's compiler reads a chunk: a slice at a time, each spent from the budget a byte an
// instruction before it is compiled, and counted as characters while the compiler's buffer holds it (memory.h), so
// that compiling a huge text is stopped like any other long call. Compiled chunks are never read.
namespace vosa::lua {

// Compiles the text as a chunk and leaves it or the error on the stack, as `lua_load` does.
int loadChunk(lua_State* state, std::string_view text, const char* chunkName, std::size_t slice = rates::kChunkSlice);

// For the library's `load`: replaces the text or the reader function at the stack index with a reader that gives the
// compiler the same chunk, slice by slice in the same way; a reader's pieces are read in turn, each in slices. The
// caller compiles with the library's own function, in text mode, within a Compiling (memory.h).
void replaceWithSlices(lua_State* state, int index, std::size_t slice = rates::kLoadSlice);

} // namespace vosa::lua
