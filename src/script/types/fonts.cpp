#include "host/fonts.h"

#include "base/rates.h"
#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// What the host's measuring or drawing of a text costs, and the sizes that a font takes.
using rates::kInstructionsPerFontByte;
using rates::kInstructionsPerFontLayout;
using rates::kLargestFontSize;
using rates::kLongestFontText;
using rates::kLongestLine;

double fontSize(lua_State* state, int index) {
    return static_cast<double>(lua::checked<int>(state, index, lua::pixels(kLargestFontSize)));
}

// A text that a font measures or draws at the size at `sizeIndex`, whose row has paid for it (`fontTextCost`). One
// longer than a whole book is refused before any is measured, and so is one wider than a line can be at its size.
std::string_view fontText(lua_State* state, int index, int sizeIndex, std::size_t longest = kLongestFontText) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    if (length > longest)
        luaL_argerror(state, index, lua_pushfstring(state, "a text of at most %I bytes", lua_Integer(longest)));
    const double size = fontSize(state, sizeIndex);
    if (static_cast<double>(length) * size > kLongestLine)
        luaL_argerror(state, index,
                      fmt::format("a text of {} bytes at size {} is longer than a line can be", length, size).c_str());
    refuseUnsafe(state, index, {text, length});
    return {text, length};
}

// What a font's measuring or drawing of the text at `index` at the size at `sizeIndex` costs, before it starts: the
// look at its clusters and changes of direction, and the layout. Nothing for one that `fontText` refuses.
std::int64_t fontTextCost(lua_State* state, int index, int sizeIndex, std::size_t longest = kLongestFontText) {
    const std::string_view text = textAt(state, index);
    const double size = lua_type(state, sizeIndex) == LUA_TNUMBER ? std::floor(lua_tonumber(state, sizeIndex)) : -1;
    if (text.size() > longest || !(size >= 0 && size <= kLargestFontSize) ||
        static_cast<double>(text.size()) * size > kLongestLine)
        return 0;
    return lookCost(text) + kInstructionsPerFontLayout +
           kInstructionsPerFontByte * static_cast<std::int64_t>(text.size());
}

int pushMetrics(lua_State* state, const host::TextMetrics& metrics) {
    for (const int value : {metrics.width, metrics.height, metrics.baseline})
        lua_pushinteger(state, value);
    return 3;
}

// A missing or empty text, a missing font, or a size that is missing or 0 measure as nothing, and the host is not
// asked.
bool measuresNothing(lua_State* state, int text, int font, int size) {
    const bool noText =
        lua_isnoneornil(state, text) || (lua_type(state, text) == LUA_TSTRING && lua_rawlen(state, text) == 0);
    const bool noSize =
        lua_isnoneornil(state, size) || (lua_type(state, size) == LUA_TNUMBER && lua_tonumber(state, size) == 0);
    return noText || lua_isnoneornil(state, font) || noSize;
}

host::FontStyle fontStyle(lua_State* state, int index) {
    return static_cast<host::FontStyle>(lua_isnoneornil(state, index) ? 1 : lua::checked<int>(state, index, {1, 3}));
}

void fillFontStyles(lua_State* state, int table) {
    for (const auto& [name, style] : {std::pair{"NORMAL", host::FontStyle::normal},
                                      {"BOLD", host::FontStyle::bold},
                                      {"ITALIC", host::FontStyle::italic}}) {
        lua_pushinteger(state, static_cast<int>(style));
        lua_setfield(state, table, name);
    }
}

host::Font defaultFont() {
    return host::defaultFont();
}

int copyWithStyle(lua_State* state) {
    const auto copy = host::copyWithStyle(lua::get<host::Font>(state, 1), fontStyle(state, 2));
    if (!copy) {
        lua_pushnil(state);
        lua::push(state, std::string("Could not copy font."));
        return 2;
    }
    lua::push(state, *copy);
    return 1;
}

// The range starts at a byte counted from 1.
std::int64_t measureSubTextCost(lua_State* state) {
    return measuresNothing(state, 1, 4, 5) ? 0 : fontTextCost(state, 1, 5);
}

int measureSubText(lua_State* state) {
    if (measuresNothing(state, 1, 4, 5))
        return pushMetrics(state, {});
    const std::string_view text = fontText(state, 1, 5);
    const auto start = lua::checked<std::size_t>(state, 2, {1, LUA_MAXINTEGER});
    const auto length = lua::checked<std::size_t>(state, 3, {0, LUA_MAXINTEGER});
    return pushMetrics(state,
                       host::measureSubText(text, start - 1, length, fontArgument(state, 4), fontSize(state, 5)));
}

// It measures a longer start for each character that fits, so it pays for each of those.
using rates::kLongestWord;

std::int64_t characterCountCost(lua_State* state) {
    const std::int64_t text = fontTextCost(state, 1, 3, kLongestWord);
    const auto length = static_cast<std::int64_t>(textAt(state, 1).size());
    return text == 0 ? 0 : text + length * kInstructionsPerFontLayout + kInstructionsPerFontByte * length * length / 2;
}

int getCharacterCount(lua_State* state) {
    const std::string_view text = fontText(state, 1, 3, kLongestWord);
    const double width = luaL_checknumber(state, 4);
    luaL_argcheck(state, !std::isnan(width), 4, "a width in pixels");
    lua::push(state, host::getCharacterCount(text, fontArgument(state, 2), fontSize(state, 3), width));
    return 1;
}

// Into a bitmap of the package's, from the left edge and the baseline, in white unless a colour is given.
int renderText(lua_State* state) {
    const std::string_view text = fontText(state, 1, 5);
    const double x = lua::checked<int>(state, 2);
    const double y = lua::checked<int>(state, 3);
    const double size = fontSize(state, 5);
    auto& target = lua::get<host::Bitmap>(state, 6);
    host::renderText(text, x, y, fontArgument(state, 4), size, target, packedColor(state, 7, -1));
    return 0;
}

std::int64_t renderTextCost(lua_State* state) {
    return fontTextCost(state, 1, 5);
}

std::int64_t measureTextCost(lua_State* state) {
    return measuresNothing(state, 1, 2, 3) ? 0 : lineCost(textAt(state, 1), textSizeAt(state, 3, 0));
}

int measureText(lua_State* state) {
    if (measuresNothing(state, 1, 2, 3))
        return pushMetrics(state, {});
    const double size = textSizeArgument(state, 3, 0);
    return pushMetrics(state, host::measureText(lineArgument(state, 1, size), fontArgument(state, 2), size));
}

// A package has no path of the app's files to give, and a font of its own archive is not read.
int loadFont(lua_State* state) {
    lua_pushnil(state);
    lua::push(state, std::string("Only loading from resources is supported right now."));
    return 2;
}

// The text library matches the name against every family that it knows, at a cost of its length.
int systemFont(lua_State* state) {
    const auto font = host::systemFont(layoutText(state, 1));
    if (!font) {
        lua_pushnil(state);
        lua::push(state, font.error());
        return 2;
    }
    lua::push(state, *font);
    return 1;
}

constexpr Member kFontsModule[] = {
    {"defaultFont", bound<defaultFont>, kReads, kFree},
    {"copyWithStyle", copyWithStyle, kReads, kFree},
    {"measureSubText", measureSubText, kReads, Cost::fromArguments(measureSubTextCost)},
    {"getCharacterCount", getCharacterCount, kReads, Cost::fromArguments(characterCountCost)},
    {"renderText", renderText, kReads, Cost::fromArguments(renderTextCost)},
    {"measureText", measureText, kReads, Cost::fromArguments(measureTextCost)},
    {"loadFont", loadFont, kReads, kFree},
    {"systemFont", systemFont, kReads, Cost::fromArguments(layoutCostOf<1>)},
};

} // namespace

const Declaration kFontsModuleDeclaration{"fonts", Declaration::Of::module, kFontsModule, fillFontStyles};

} // namespace vosa::script::types
