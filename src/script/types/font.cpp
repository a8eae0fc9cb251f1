#include "host/fonts.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

bool sameFont(const host::Font& a, const host::Font& b) {
    return a == b;
}
int fontEquality(lua_State* state) {
    using FontHandle = lua::Stack<host::Font>;
    lua::push(state, FontHandle::is(state, 1) && FontHandle::is(state, 2) &&
                         sameFont(lua::get<host::Font>(state, 1), lua::get<host::Font>(state, 2)));
    return 1;
}

// Two fonts are equal when they are the same face, style and size.
constexpr Member kFont[] = {{"__eq", fontEquality, kReads, kFree, kMeta}};

} // namespace

void declareFontClass(lua_State* state) {
    declareClass<host::Font>(state, "font", kFont);
}

} // namespace vosa::script::types
