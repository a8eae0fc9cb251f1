#include "base/rates.h"
#include "base/utf8.h"
#include "host/html.h"
#include "lua/state.h"
#include "scene/label.h"
#include "scene/text/text_renderer.h"
#include "script/types/shared.h"

// What laying out a text costs, and how rich text is rendered.
namespace vosa::script {

namespace types {

using namespace scene;

host::Font fontArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? host::defaultFont() : lua::get<host::Font>(state, index);
}

using rates::kLargestTextSize;

double textSizeArgument(lua_State* state, int index, double otherwise) {
    const double size = luaL_optnumber(state, index, otherwise);
    if (!(size >= 1 && size <= kLargestTextSize))
        luaL_argerror(state, index,
                      fmt::format("out of range: {} is not a text size from 1 to {}", size, kLargestTextSize).c_str());
    return size;
}

// The font library lays out a line in time that grows with its length, in C where no budget can stop it, so a text
// spends from the budget by its length before it is laid out. Its width, too, must stay within the library's numbers.
using rates::kInstructionsPerLaidOutByte;
using rates::kLongestLine;

std::int64_t lookCost(std::string_view text) {
    const auto changes = static_cast<std::int64_t>(utf8::directionChanges(text));
    return static_cast<std::int64_t>(text.size()) + changes * changes / rates::kDirectionChangesSquaredPerInstruction;
}

void refuseUnsafe(lua_State* state, int index, std::string_view text) {
    if (const std::size_t run = utf8::longestNonStarterRun(text); run > utf8::kMostNonStarters)
        luaL_argerror(
            state, index,
            fmt::format("{} combining marks in a row are more than the {} a text may have", run, utf8::kMostNonStarters)
                .c_str());
}

namespace {

void requireStreamSafe(lua_State* state, int index, std::string_view text) {
    lua::spend(state, lookCost(text));
    refuseUnsafe(state, index, text);
}

} // namespace

std::string_view textAt(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING)
        return {};
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

double textSizeAt(lua_State* state, int index, double otherwise) {
    const double size = lua_isnoneornil(state, index)           ? otherwise
                        : lua_type(state, index) == LUA_TNUMBER ? lua_tonumber(state, index)
                                                                : 0;
    return size >= 1 && size <= kLargestTextSize ? size : 0;
}

std::int64_t lineCost(std::string_view text, double size) {
    if (size <= 0 || static_cast<double>(text.size()) * size > kLongestLine)
        return 0;
    return lookCost(text) + static_cast<std::int64_t>(text.size()) * kInstructionsPerLaidOutByte;
}

std::string lineArgument(lua_State* state, int index, double size) {
    std::string text = lua::get<std::string>(state, index);
    if (static_cast<double>(text.size()) * size > kLongestLine)
        luaL_argerror(
            state, index,
            fmt::format("a text of {} bytes at size {} is longer than a line can be", text.size(), size).c_str());
    refuseUnsafe(state, index, text);
    return text;
}

std::string labelText(lua_State* state, int index, double size, const host::Font& font) {
    std::string text = lineArgument(state, index, size);
    if (!Label::fits(text, size, font))
        luaL_argerror(state, index, "wider than a label can be");
    return text;
}

host::Rgba packedColor(lua_State* state, int index, lua_Integer otherwise) {
    constexpr lua::Range kPacked{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    const auto packed = static_cast<std::uint32_t>(
        lua_isnoneornil(state, index) ? otherwise : lua::checkInteger(state, index, kPacked));
    const auto byte = [packed](int shift) { return static_cast<std::uint8_t>((packed >> shift) & 0xFF); };
    return {byte(0), byte(8), byte(16), byte(24)};
}

namespace {

std::optional<host::Gravity> gravityArgument(lua_State* state, int index) {
    const lua_Integer gravity = lua_isnoneornil(state, index) ? 0 : lua::checked<lua_Integer>(state, index);
    for (const host::Gravity known : {host::Gravity::left, host::Gravity::centre}) {
        if (gravity == static_cast<lua_Integer>(known))
            return known;
    }
    return std::nullopt;
}

// Rich text is read, wrapped and laid out in C++ where no budget can stop it, so it spends from the budget by its
// length first: about what that work takes, in the interpreter's instructions. No markup of the app's nears its limit.
using rates::kInstructionsPerMarkupByte;
using rates::kLongestMarkup;

std::string markupArgument(lua_State* state, int index) {
    std::string markup = lua::get<std::string>(state, index);
    if (markup.size() > kLongestMarkup)
        luaL_argerror(
            state, index,
            fmt::format("{} bytes of markup are more than the {} it may have", markup.size(), kLongestMarkup).c_str());
    requireStreamSafe(state, index, markup);
    lua::spend(state, static_cast<std::int64_t>(markup.size()) * kInstructionsPerMarkupByte);
    // What the markup's references stand for, and the text that its elements split, as the renderer lays it out.
    requireStreamSafe(state, index, host::parseHtml(markup).allText());
    return markup;
}

// A font, or a font set whose `default` is one.
host::Font htmlFontArgument(lua_State* state, int index) {
    if (!lua_istable(state, index))
        return fontArgument(state, index);
    lua_getfield(state, index, "default");
    const host::Font font = fontArgument(state, -1);
    lua_pop(state, 1);
    return font;
}

// The numbers of a rich text's lines and shadow, each within what the text library can lay out and draw.
struct Between {
    double lowest;
    double highest;
};
constexpr Between kLineSpacings{rates::kLeastLineSpacing, rates::kMostLineSpacing};
constexpr Between kShadowRadii{rates::kLeastShadowRadius, rates::kMostShadowRadius};
constexpr Between kShadowOffsets{-rates::kMostShadowOffset, rates::kMostShadowOffset};

double numberIn(lua_State* state, int index, double otherwise, Between range) {
    const double number = luaL_optnumber(state, index, otherwise);
    if (!(number >= range.lowest && number <= range.highest))
        luaL_argerror(
            state, index,
            fmt::format("out of range: {} is not from {} to {}", number, range.lowest, range.highest).c_str());
    return number;
}

host::Rgba richColor(lua_State* state, int index, lua_Integer otherwise, Renderer renderer) {
    if (renderer == Renderer::platform && lua_type(state, index) == LUA_TSTRING)
        return lua::get<Color>(state, index);
    return packedColor(state, index, otherwise);
}

} // namespace

int renderRichText(lua_State* state, int first, Shadowed shadowed, Renderer form) {
    constexpr lua_Integer kBlack = -16777216;
    constexpr lua_Integer kWhite = -1;
    if (lua_isnoneornil(state, first))
        return lua_pushnil(state), lua::push(state, std::string("Parameter html is nil")), 2;
    const auto argument = [first](int offset) { return first + offset; };
    constexpr lua::Range kWidths = lua::pixels(16384, 1);
    RichTextStyle style{.pixelWidth = static_cast<double>(lua::checkInteger(state, argument(1), kWidths)),
                        .fgColor = richColor(state, argument(2), kBlack, form),
                        .bgColor = packedColor(state, argument(3), kWhite),
                        .textSize = textSizeArgument(state, argument(4), 12),
                        .font = FontSet(htmlFontArgument(state, argument(5))),
                        .lineSpacing = numberIn(state, argument(6), 1, kLineSpacings)};
    if (shadowed == Shadowed::yes) {
        style.shadow = {.radius = numberIn(state, argument(7), 0, kShadowRadii),
                        .dx = numberIn(state, argument(8), 0, kShadowOffsets),
                        .dy = numberIn(state, argument(9), 0, kShadowOffsets),
                        .color = richColor(state, argument(10), 0, form)};
        style.gravity = gravityArgument(state, argument(11));
    }
    const std::string html = markupArgument(state, first);
    const TextRenderer renderer = form == Renderer::platform ? textRenderer() : olderTextRenderer();
    auto picture =
        shadowed == Shadowed::yes ? renderer.renderHtmlWithShadow(html, style) : renderer.renderHtml(html, style);
    if (!picture)
        return lua_pushnil(state), lua::push(state, std::string("Error while rendering HTML.")), 2;
    // What the laid-out text holds counts in the package's memory for as long as the picture lives.
    using rates::kHeldPerMarkupByte;
    lua::push(state, std::shared_ptr<host::Picture>(std::move(*picture)));
    lua::charge(state, {-1}, html.size() * kHeldPerMarkupByte);
    return 1;
}

} // namespace types

void spendOnLayout(lua_State* state, int index, std::string_view text) {
    types::requireStreamSafe(state, index, text);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * rates::kInstructionsPerLaidOutByte);
}

std::string layoutText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    types::refuseUnsafe(state, index, {text, length});
    return {text, length};
}

// The bytes are spent first, so that a text too long for the budget is refused before its clusters and changes of
// direction are looked at, which takes time of its own.
std::int64_t layoutCost(lua_State* state, int index) {
    const std::string_view text = types::textAt(state, index);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * rates::kInstructionsPerLaidOutByte);
    return types::lookCost(text);
}

} // namespace vosa::script
