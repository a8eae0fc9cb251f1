/*
 * Lets a script change the GL viewport and put the former one back, through a keeper that
 * remembers a single rectangle.
 */
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

int setViewport(lua_State* state) {
    ViewportKeeper& keeper = lua::get<ViewportKeeper>(state, 1);
    const GLint x = viewportPlace(state, 2);
    const GLint y = viewportPlace(state, 3);
    const GLsizei width = viewportSide(state, 4);
    const GLsizei height = viewportSide(state, 5);
    // Saved before the change and after all arguments are read, so an error raised by an argument
    // leaves slot and viewport alone. Saves do not stack: a second call replaces the first
    // rectangle.
    glGetIntegerv(GL_VIEWPORT, keeper.slot);
    glViewport(x, y, width, height);
    return 0;
}

void restoreViewport(const ViewportKeeper& keeper) {
    glViewport(keeper.slot[0], keeper.slot[1], keeper.slot[2], keeper.slot[3]);
}

constexpr Member kViewportHelper[] = {
    {"setViewport", setViewport, kOwn, kFree, kMethod},
    {"restoreViewport", bound<restoreViewport>, kReads, kFree, kMethod},
};

} // namespace

void declareViewportHelperClass(lua_State* state) {
    declareClass<ViewportKeeper>(state, "viewport_helper", kViewportHelper);
}

} // namespace vosa::script::types
