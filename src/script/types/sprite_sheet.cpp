/*
 * Lets scripts read a sprite sheet's frames, sprite size and name through getters alone, so a
 * script cannot assign to them.
 */
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/containers/sprite.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// Each read builds a new table, so a script that changes the list leaves the sheet's own frames as
// they were.
int sheetFrames(lua_State* state) {
    const auto& sheet = lua::get<SpriteSheet>(state, 1);
    lua_createtable(state, static_cast<int>(sheet.frames.size()), 0);
    for (std::size_t index = 0; index < sheet.frames.size(); ++index) {
        lua::push(state, sheet.frames[index]);
        // Pops the frame just pushed, leaving the table on top; frame 0 lands at Lua index 1.
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}

constexpr Member kSpriteSheet[] = {
    {"frames", sheetFrames, kReads, kFree, kGet},
    {"spritewidth", bound<valueOf<SpriteSheet, &SpriteSheet::spritewidth>>, kReads, kFree, kGet},
    {"spriteheight", bound<valueOf<SpriteSheet, &SpriteSheet::spriteheight>>, kReads, kFree, kGet},
    {"name", bound<valueOf<SpriteSheet, &SpriteSheet::name>>, kReads, kFree, kGet},
};

} // namespace

void declareSpriteSheetClass(lua_State* state) {
    declareClass<SpriteSheet>(state, "sprite_sheet", kSpriteSheet);
}

} // namespace vosa::script::types
