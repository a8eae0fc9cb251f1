#include "scene/rectangle.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

constexpr Member kRectangle[] = {
    {"color", recordOf<Rectangle, &Rectangle::color>, kReads, kFree, kGet},
    {"color", bound<assignMember<Rectangle, &Rectangle::color>>, kOwn, kFree, kSet},
};

// An argument as a script would print it in the identifier: a number in its shortest form, or nil when it is absent.
std::string shownArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? "nil" : fmt::format("{:.14g}", luaL_checknumber(state, index));
}

// Each argument that is missing has its own default: the screen's width, its height, and black.
int newRectangle(lua_State* state) {
    const Color color = lua_isnoneornil(state, 3) ? kBlack : lua::get<Color>(state, 3);
    const auto rectangle = make<Rectangle>(sizeArgument(state, 1), color);
    rectangle->identifier = fmt::format("rectangle({}x{})", shownArgument(state, 1), shownArgument(state, 2));
    lua::push(state, rectangle);
    return 1;
}

constexpr Member kRectangleModule[] = {{"new", newRectangle, kReads, kFree}};

} // namespace

void declareRectangleClass(lua_State* state) {
    declareNodeClass<Rectangle, Quad>(state, "rectangle", kRectangle);
}

const Declaration kRectangleModuleDeclaration{"rectangle", Declaration::Of::module, kRectangleModule};

} // namespace vosa::script::types
