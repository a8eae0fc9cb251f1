/*
 * Makes plain scrollables for scripts and declares them as a node class on top of `Scroller`, with
 * no members of their own listed here.
 */
#include "widgets/containers/plain_scrollable.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// The older one keeps its children's own steps, and loads nothing.
int newPlainScrollable(lua_State* state) {
    // The name comes first, so the width and height are arguments 2 and 3. Each falls back by
    // itself: a width of 300 alone keeps the screen's height.
    const Size size{luaL_optnumber(state, 2, scene::screenWidth()), luaL_optnumber(state, 3, scene::screenHeight())};
    lua::push(state, scene::make<PlainScrollable>(luaL_optstring(state, 1, "scrollable"), size));
    return 1;
}

constexpr Member kPlainScrollableModule[] = {{"new", newPlainScrollable, kReads, kFree}};

} // namespace

void declarePlainScrollableClass(lua_State* state) {
    declareNodeClass<PlainScrollable, Scroller>(state, "scrollable_");
}

const Declaration kPlainScrollableModuleDeclaration{"scrollable_", Declaration::Of::module, kPlainScrollableModule};

} // namespace vosa::script::types
