/*
 * Reads the arguments that node constructors share, such as sizes, names, children and colours,
 * and picks the node that a script gets back. Sizes fall back to the screen's where they may be
 * left out, and layerSizeArgument adds a range check on top of sizeArgument. circleArguments
 * accepts a call with or without a leading identifier.
 */
#include "base/rates.h"
#include "scene/rectangle.h"
#include "script/types/shared.h"

// How the node types read their arguments.
namespace vosa::script {

namespace types {

using namespace scene;

Size sizeArgument(lua_State* state, int index) {
    return {luaL_optnumber(state, index, screenWidth()), luaL_optnumber(state, index + 1, screenHeight())};
}

using rates::kLargestLayerSide;

bool isLayerSide(double side) {
    // NaN fails both comparisons, so it is refused too.
    return side >= 0 && side <= kLargestLayerSide;
}

std::string notALayerSide(double side) {
    return fmt::format("out of range: {} is not a side from 0 to {}", side, kLargestLayerSide);
}

Size layerSizeArgument(lua_State* state, int index) {
    const Size size = sizeArgument(state, index);
    // Each side is paired with its own stack index, so the error names the argument that is out of
    // range.
    for (const auto& [side, at] : {std::pair{size.width, index}, {size.height, index + 1}}) {
        if (!isLayerSide(side))
            luaL_argerror(state, at, notALayerSide(side).c_str());
    }
    return size;
}

std::string identifierArgument(lua_State* state, int index, const char* otherwise) {
    return luaL_optstring(state, index, otherwise);
}

Mat4 glCopy(const Matrix& matrix) {
    return Mat4(matrix);
}

std::shared_ptr<Node> childArgument(lua_State* state, int index) {
    lua::get<Node>(state, index);
    return lua::get<std::shared_ptr<Node>>(state, index);
}

std::shared_ptr<Camera> cameraRecord(const std::shared_ptr<const Camera>& camera) {
    // The result shares ownership with the camera passed in, so a change made through it is seen
    // by every holder.
    return std::const_pointer_cast<Camera>(camera);
}

namespace {

// A circle's name as a package gives it, held to a name's length before it is copied: the circle copies it again into
// the name of its picture.
std::string identifierText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    lua::require(length <= rates::kLongestIdentifier, kLongIdentifier);
    return {text, length};
}

} // namespace

CircleArguments circleArguments(lua_State* state) {
    // The type is tested strictly, so a numeric string such as "100" counts as an identifier. With
    // one, the colour is argument 4 and the shadow 5; without, they are 3 and 4.
    const int first = lua_type(state, 1) == LUA_TSTRING ? 2 : 1;
    // Without the identifier, the size is needed to name it.
    const Size size = first == 2
                          ? Size{luaL_optnumber(state, 2, screenWidth()), luaL_optnumber(state, 3, screenHeight())}
                          : Size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    // Circles given no identifier share a name when their width and height have the same text.
    CircleArguments given{.identifier = first == 2
                                            ? identifierText(state, 1)
                                            : fmt::format("circle {}x{}", lua::textOf(state, 1), lua::textOf(state, 2)),
                          .size = size,
                          .shadow = lua_toboolean(state, first + 3) != 0};
    const int color = first + 2;
    if (lua_type(state, color) == LUA_TSTRING)
        given.color = parseColor(lua_tostring(state, color));
    else if (lua_istable(state, color) && lua_getfield(state, color, "red") != LUA_TNIL)
        given.color = lua::get<Color>(state, color);
    return given;
}

void pushShown(lua_State* state, const std::shared_ptr<Node>& made, bool shows) {
    lua::push(state, shows ? made : make<Rectangle>(screenSize(), kMissingGrey));
}

} // namespace types

} // namespace vosa::script
