#include "widgets/containers/sprite.h"

#include "base/rates.h"
#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// The cells of a sheet: at least one column and one row, and no more frames than a long animation has, since each
// becomes a texture.
std::pair<int, int> sheetCells(lua_State* state, int index) {
    const auto cells = [state](int at) {
        return lua_isnoneornil(state, at) ? 1 : lua::checked<int>(state, at, {1, rates::kMostSheetFrames});
    };
    const int columns = cells(index);
    const int rows = cells(index + 1);
    luaL_argcheck(state, columns * rows <= rates::kMostSheetFrames, index, "a sheet of at most 1024 frames");
    return {columns, rows};
}

// The frames' pixels count in the package's memory for as long as the sheet's handle lives.
std::size_t sheetBytes(const SpriteSheet& sheet) {
    std::size_t bytes = 0;
    for (const auto& frame : sheet.frames) {
        if (frame->texture())
            bytes += std::size_t(frame->texture()->size().width) * std::size_t(frame->texture()->size().height) * 4;
    }
    return bytes;
}

// (loop, count, first) from a stack index: it loops unless `loop` is false, and plays from frame `first` (from 1) at
// most `count` frames.
SpriteOptions spriteOptions(lua_State* state, int index) {
    SpriteOptions options{.loop = !(lua_isboolean(state, index) && !lua_toboolean(state, index))};
    if (!lua_isnoneornil(state, index + 1))
        options.count = lua::checked<int>(state, index + 1, {0, LUA_MAXINTEGER});
    if (!lua_isnoneornil(state, index + 2))
        options.first = lua::checked<int>(state, index + 2, {1, LUA_MAXINTEGER});
    return options;
}

int newSheet(lua_State* state) {
    const auto [columns, rows] = sheetCells(state, 2);
    auto sheet = std::make_shared<SpriteSheet>(SpriteSheet::newSheet(fileNameArgument(state, 1), columns, rows));
    const std::size_t bytes = sheetBytes(*sheet);
    lua::push(state, std::move(sheet));
    lua::charge(state, {-1}, bytes);
    return 1;
}

int newFromSheet(lua_State* state) {
    const auto& sheet = lua::get<SpriteSheet>(state, 1);
    lua::push(state, scene::make<Sprite>(sheet, spriteOptions(state, 2)));
    return 1;
}

int newSprite(lua_State* state) {
    const auto [columns, rows] = sheetCells(state, 2);
    auto sheet = SpriteSheet::newSheet(fileNameArgument(state, 1), columns, rows);
    const std::size_t bytes = sheetBytes(sheet);
    lua::push(state, scene::make<Sprite>(std::move(sheet), spriteOptions(state, 4)));
    lua::charge(state, {-1}, bytes);
    return 1;
}

std::shared_ptr<SpriteSheet> spriteSheet(const Sprite& shown) {
    return std::make_shared<SpriteSheet>(shown.sheet);
}

constexpr Member kSprite[] = {
    {"frametimervalue", bound<valueOf<Sprite, &Sprite::frametimervalue>>, kReads, kFree, kGet},
    {"frametimervalue", bound<assignMember<Sprite, &Sprite::frametimervalue>>, kOwn, kFree, kSet},
    {"start", bound<&Sprite::start>, kOwn, kFree, kMethod},
    {"stop", bound<&Sprite::stop>, kOwn, kFree, kMethod},
    {"restart", bound<&Sprite::restart>, kOwn, kFree, kMethod},
    {"sheet", bound<spriteSheet>, kReads, kFree, kGet},
    {"frame", bound<&Sprite::frame>, kReads, kFree, kGet},
};

// Those that read a picture, a sprite sheet or a document spend as they do.
constexpr Member kSpriteModule[] = {
    {"newSheet", newSheet, kReads, kSized},
    {"newFromSheet", newFromSheet, kReads, kFree},
    {"new", newSprite, kReads, kSized},
};

} // namespace

void declareSpriteClass(lua_State* state) {
    declareNodeClass<Sprite, scene::Focusable>(state, "sprite", kSprite);
}

const Declaration kSpriteModuleDeclaration{"sprite", Declaration::Of::module, kSpriteModule};

} // namespace vosa::script::types
