/*
 * Turns what a package's script passes on the Lua stack into values for the scene, the widgets,
 * the text renderer and GL, and pushes the results back. Text, shaders and model data are measured
 * against limits and paid for from an instruction budget around the C++ work that Lua cannot
 * interrupt, and large objects are charged to the package's memory. Class templates derived from
 * the app's carousels and scrollers call hooks that a package keeps in its nodes' fields. Those
 * calls run under `lua::protect` and log their failures, since C++ code makes them. Code from zip
 * archives and model definitions are read here too.
 */
#include "script/types/shared.h"

#include "base/rates.h"
#include "base/resource_account.h"
#include "base/utf8.h"
#include "content/packages/package_check.h"
#include "host/html.h"
#include "lua/protect.h"
#include "lua/state.h"
#include "scene/fbo_object.h"
#include "scene/gl/model.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/rectangle.h"
#include "scene/text/text_renderer.h"
#include "script/package_files.h"
#include "script/runtime.h"
#include "script/shader_source.h"
#include "widgets/containers/carousel.h"
#include "widgets/containers/carousel_item.h"
#include "widgets/containers/carousel_timepicker.h"
#include "widgets/containers/carousel_vertical.h"
#include "widgets/containers/masked_scrollable.h"
#include "widgets/containers/scrollable.h"
#include "widgets/containers/transitions.h"
#include "widgets/controls/button.h"

#include <cmath>

namespace vosa::script {
namespace types {

using namespace scene;

// Reads two stack slots, the width at `index` and the height after it. Each falls back to the
// screen by itself, so a call that gives only a width of 200 gets 200 by the screen's height.
Size sizeArgument(lua_State* state, int index) {
    return {luaL_optnumber(state, index, screenWidth()), luaL_optnumber(state, index + 1, screenHeight())};
}

using rates::kLargestLayerSide;

// Both ends are allowed. NaN fails the first comparison, so it is refused as well.
bool isLayerSide(double side) {
    return side >= 0 && side <= kLargestLayerSide;
}

std::string notALayerSide(double side) {
    return fmt::format("out of range: {} is not a side from 0 to {}", side, kLargestLayerSide);
}

Size layerSizeArgument(lua_State* state, int index) {
    const Size size = sizeArgument(state, index);
    // Pairs each side with its own stack position, so that the error names the argument at fault:
    // with `index` 2, a bad height is reported as argument 3.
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
    // Asks for the plain reference first, so that a value which is no node is turned down before
    // the shared pointer is asked for.
    lua::get<Node>(state, index);
    return lua::get<std::shared_ptr<Node>>(state, index);
}

// Shares ownership of the same camera and only drops the const, so a change made through the
// result reaches the original.
std::shared_ptr<Camera> cameraRecord(const std::shared_ptr<const Camera>& camera) {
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

// Accepts two shapes of call, told apart by whether the first argument is a string. `first` is the
// position of the width: with an identifier it is 2, so the colour is at 4 and the shadow at 5;
// without one it is 1, and they are at 3 and 4. With an identifier the sides may be left out and
// come from the screen; without one both are required.
CircleArguments circleArguments(lua_State* state) {
    const int first = lua_type(state, 1) == LUA_TSTRING ? 2 : 1;
    // Without the identifier, the size is needed to name it.
    const Size size = first == 2
                          ? Size{luaL_optnumber(state, 2, screenWidth()), luaL_optnumber(state, 3, screenHeight())}
                          : Size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    // A circle without an identifier is named after its size, so the integers 40 and 20 give
    // "circle 40x20", and two circles of equal size get the same name.
    CircleArguments given{.identifier = first == 2
                                            ? identifierText(state, 1)
                                            : fmt::format("circle {}x{}", lua::textOf(state, 1), lua::textOf(state, 2)),
                          .size = size,
                          .shadow = lua_toboolean(state, first + 3) != 0};
    // The colour may be a string to parse or a table, and a table counts as a colour only when it
    // has `red`. With anything else the colour keeps the default of `CircleArguments`.
    const int color = first + 2;
    if (lua_type(state, color) == LUA_TSTRING)
        given.color = parseColor(lua_tostring(state, color));
    else if (lua_istable(state, color) && lua_getfield(state, color, "red") != LUA_TNIL)
        given.color = lua::get<Color>(state, color);
    return given;
}

// When `shows` is false the script gets a grey rectangle of the screen's size in place of `made`,
// so it still has a node to put in its scene rather than nil.
void pushShown(lua_State* state, const std::shared_ptr<Node>& made, bool shows) {
    lua::push(state, shows ? made : make<Rectangle>(screenSize(), kMissingGrey));
}

host::Font fontArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? host::defaultFont() : lua::get<host::Font>(state, index);
}

using rates::kLargestTextSize;

// The test is written as a negated range because NaN fails both comparisons and would slip past a
// test for being too small or too large. The default goes through the same test.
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

// Prices a scan of the text at one instruction a byte, plus a part that grows with the square of
// its changes of direction. A text of 100 bytes with 10 changes costs 100, plus 100 divided by
// `kDirectionChangesSquaredPerInstruction` and rounded down.
std::int64_t lookCost(std::string_view text) {
    const auto changes = static_cast<std::int64_t>(utf8::directionChanges(text));
    return static_cast<std::int64_t>(text.size()) + changes * changes / rates::kDirectionChangesSquaredPerInstruction;
}

// A run of exactly `kMostNonStarters` passes, and one more raises an argument error. This spends
// nothing itself; `requireStreamSafe` is the form that pays first.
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

// Tests the type before the conversion, because `lua_tolstring` would turn a number on the stack
// into a string in place. The view points into Lua's own string, so it holds only while that
// string stays reachable, as it does on the stack.
std::string_view textAt(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING)
        return {};
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

// Reads a size without raising an error, for working out a cost before the real arguments are
// checked. A size out of range, NaN or a value of another type gives 0, which `lineCost` answers
// with a cost of 0.
double textSizeAt(lua_State* state, int index, double otherwise) {
    const double size = lua_isnoneornil(state, index)           ? otherwise
                        : lua_type(state, index) == LUA_TNUMBER ? lua_tonumber(state, index)
                                                                : 0;
    return size >= 1 && size <= kLargestTextSize ? size : 0;
}

// A line that is too long costs nothing here, since `lineArgument` applies the same test and
// refuses it before layout. The length is estimated as bytes times size, so 80 bytes at size 20
// count as 1600 against `kLongestLine`.
std::int64_t lineCost(std::string_view text, double size) {
    if (size <= 0 || static_cast<double>(text.size()) * size > kLongestLine)
        return 0;
    return lookCost(text) + static_cast<std::int64_t>(text.size()) * kInstructionsPerLaidOutByte;
}

// The length is tested before the text is scanned for combining marks, so the scan runs over a
// bounded text. Nothing is spent here; `lineCost` gives the price of the same line.
std::string lineArgument(lua_State* state, int index, double size) {
    std::string text = lua::get<std::string>(state, index);
    if (static_cast<double>(text.size()) * size > kLongestLine)
        luaL_argerror(
            state, index,
            fmt::format("a text of {} bytes at size {} is longer than a line can be", text.size(), size).c_str());
    refuseUnsafe(state, index, text);
    return text;
}

// Adds a measurement in the actual font to the estimate by bytes. It comes last because measuring
// is the costly step, and `lineArgument` has bounded the text by then.
std::string labelText(lua_State* state, int index, double size, const host::Font& font) {
    std::string text = lineArgument(state, index, size);
    if (!Label::fits(text, size, font))
        luaL_argerror(state, index, "wider than a label can be");
    return text;
}

host::Rgba packedColor(lua_State* state, int index, lua_Integer otherwise) {
    // Covers the signed and the unsigned 32-bit forms of a colour, since scripts write both:
    // -16777216 and 4278190080 become the same bits, FF000000 in hexadecimal.
    constexpr lua::Range kPacked{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    const auto packed = static_cast<std::uint32_t>(
        lua_isnoneornil(state, index) ? otherwise : lua::checkInteger(state, index, kPacked));
    const auto byte = [packed](int shift) { return static_cast<std::uint8_t>((packed >> shift) & 0xFF); };
    // The lowest byte goes into the first field and the highest into the last, so -16777216 gives
    // 0, 0, 0, 255.
    return {byte(0), byte(8), byte(16), byte(24)};
}

namespace {

// Nil counts as 0. A number that matches neither known value gives an empty optional rather than
// an error.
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

// The cheap tests come first and the parse last. The raw bytes are looked at, the rate for markup
// is spent, and then the parsed text goes through the same test, because combining marks that
// elements part or that references stand for form a run only once parsed. What is returned is the
// markup as given, not the parsed text.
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
    // A set without a `default` gives the host's default font, because `fontArgument` reads nil
    // that way.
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
constexpr Between kLineSpacings{0, 100};
constexpr Between kShadowRadii{0, 1000};
constexpr Between kShadowOffsets{-16384, 16384};

// Both ends of the range are allowed, so a line spacing of 100 passes and 100.5 does not. The
// negated test also turns NaN away.
double numberIn(lua_State* state, int index, double otherwise, Between range) {
    const double number = luaL_optnumber(state, index, otherwise);
    if (!(number >= range.lowest && number <= range.highest))
        luaL_argerror(
            state, index,
            fmt::format("out of range: {} is not from {} to {}", number, range.lowest, range.highest).c_str());
    return number;
}

// A colour written as a string is understood only for the platform renderer. For the other form it
// goes on to `packedColor`, which reads a packed integer or takes the default for nil.
host::Rgba richColor(lua_State* state, int index, lua_Integer otherwise, Renderer renderer) {
    if (renderer == Renderer::platform && lua_type(state, index) == LUA_TSTRING)
        return lua::get<Color>(state, index);
    return packedColor(state, index, otherwise);
}

} // namespace

// Reads the arguments from `first` on: the markup, width, text colour, background, text size, font
// and line spacing, and for a shadowed text also the radius, two offsets, shadow colour and
// gravity. Missing markup and a failed rendering are returned as nil and a message, while an
// argument of the wrong kind or range raises an error.
int renderRichText(lua_State* state, int first, Shadowed shadowed, Renderer form) {
    // Both are packed as signed 32-bit numbers: black is FF000000, which unpacks to 0, 0, 0, 255,
    // and white is FFFFFFFF, with each of its four bytes 255.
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
    // The markup is read after the style, so that a bad width or colour is refused before anything
    // is spent on parsing.
    const std::string html = markupArgument(state, first);
    const TextRenderer renderer = form == Renderer::platform ? textRenderer() : olderTextRenderer();
    auto picture =
        shadowed == Shadowed::yes ? renderer.renderHtmlWithShadow(html, style) : renderer.renderHtml(html, style);
    if (!picture)
        return lua_pushnil(state), lua::push(state, std::string("Error while rendering HTML.")), 2;
    // What the laid-out text holds counts in the package's memory for as long as the picture lives.
    using rates::kHeldPerMarkupByte;
    lua::push(state, std::shared_ptr<host::Picture>(std::move(*picture)));
    // The charge goes to the value on top of the stack, so it has to follow the push of the
    // picture directly.
    lua::charge(state, {-1}, html.size() * kHeldPerMarkupByte);
    return 1;
}

} // namespace types

// Pays for both the scan and the layout, and refuses long runs of combining marks in between, so a
// caller can lay out the text afterwards with nothing more to spend.
void spendOnLayout(lua_State* state, int index, std::string_view text) {
    types::requireStreamSafe(state, index, text);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * rates::kInstructionsPerLaidOutByte);
}

// Checks and copies the text but spends nothing; `layoutCost` holds the price of the same
// argument.
std::string layoutText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    types::refuseUnsafe(state, index, {text, length});
    return {text, length};
}

// The bytes are spent first, so that a text too long for the budget is refused before its clusters and changes of
// direction are looked at, which takes time of its own.
std::int64_t layoutCost(lua_State* state, int index) {
    // Only the price by bytes is spent here. The cost of the scan is returned for the caller to
    // spend. A value that is not a string gives an empty view and costs nothing.
    const std::string_view text = types::textAt(state, index);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * rates::kInstructionsPerLaidOutByte);
    return types::lookCost(text);
}

// ---- The controls, carousels and dialogs of the widgets.

namespace types {

using namespace widgets;

// The value `true` means nothing in itself. It gives `lua::Value` something to hold, so that an
// object that outlives the call can later ask the anchor for its Lua state and find null instead
// of a stale pointer.
lua::Value stateAnchor(lua_State* state) {
    lua_pushboolean(state, true);
    lua::Value anchor(state, -1);
    lua_pop(state, 1);
    return anchor;
}

// Lets 2 and 2.0 through and refuses 2.5 as not whole. A value that is no number passes this first
// check on purpose, so that `lua::checked` reports the wrong type and then applies the range.
int itemNumber(lua_State* state, int index, lua::Range range) {
    luaL_argcheck(state,
                  !lua_isnumber(state, index) || lua_isinteger(state, index) ||
                      std::floor(lua_tonumber(state, index)) == lua_tonumber(state, index),
                  index, "a whole number");
    return lua::checked<int>(state, index, range);
}

namespace {

// ---- Transitions: tables of `name`, `show` and `hide` lists of entries, and `reverse_draw`.

constexpr std::pair<const char*, Transition::Target> kTargets[] = {
    {"position.x", Pose::x},     {"position.y", Pose::y},
    {"position.z", Pose::z},     {"scale.x", Pose::scaleX},
    {"scale.y", Pose::scaleY},   {"rotate.x", Pose::rotateX},
    {"rotate.y", Pose::rotateY}, {"rotate.z", Pose::rotateZ},
    {"alpha", Pose::alpha},      {"transition_value", Pose::transitionValue}};

// Each entry is worked out for each item in every frame, so a list is no longer than a pose can use.
using rates::kMostTransitionEntries;

// A list that is missing or is not a table gives no entries. The length is the raw one, so a
// metatable cannot change it, and it is tested against the limit before any entry is read.
std::vector<Transition::Entry> entriesOf(lua_State* state, int transition, const char* list) {
    std::vector<Transition::Entry> entries;
    if (lua_getfield(state, transition, list) != LUA_TTABLE) {
        lua_pop(state, 1);
        return entries;
    }
    // Kept as an absolute position, so that the `lua_settop` at the end of each round drops the
    // entry and the four fields read from it together.
    const int table = lua_gettop(state);
    const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(state, table));
    if (length > kMostTransitionEntries)
        luaL_error(state, "a transition's %s has at most %d entries", list, int(kMostTransitionEntries));
    for (lua_Integer at = 1; at <= length; ++at) {
        lua_rawgeti(state, table, at);
        const int entry = lua_gettop(state);
        luaL_argexpected(state, lua_istable(state, entry), 1, "a transition whose entries are tables");
        lua_getfield(state, entry, "target");
        const char* target = lua_tostring(state, -1);
        // `target` is null when the field is neither a string nor a number, and the test for it
        // keeps the comparison from reading a null pointer.
        const auto known = std::ranges::find_if(
            kTargets, [target](const auto& pair) { return target && std::string_view(pair.first) == target; });
        // These three stay on the stack, leaving `startposition` at -3, `endposition` at -2 and
        // `func` at -1 for the reads below.
        lua_getfield(state, entry, "startposition");
        lua_getfield(state, entry, "endposition");
        lua_getfield(state, entry, "func");
        // An entry without a `func` moves linearly. The function is checked even when the target
        // is unknown, whereas the positions are read only for a known one.
        const scene::Easing* easing = lua_isnil(state, -1) ? &scene::linear : easingArgument(state, -1);
        if (!easing)
            luaL_error(state, "a transition's func should be one of the easing functions of animator2");
        // One of another target is passed over.
        if (known != std::end(kTargets))
            entries.push_back({known->second, luaL_checknumber(state, -3), luaL_checknumber(state, -2), *easing});
        lua_settop(state, table);
    }
    lua_pop(state, 1);
    return entries;
}

} // namespace

// `index` is used again while other values lie on the stack, so it has to be an absolute position;
// a negative one would point at a different value after the first push. A name that is not text
// becomes an empty one.
Transition transitionArgument(lua_State* state, int index) {
    luaL_checktype(state, index, LUA_TTABLE);
    Transition transition;
    lua_getfield(state, index, "name");
    transition.name = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
    lua_getfield(state, index, "reverse_draw");
    transition.reverse_draw = lua_toboolean(state, -1);
    lua_pop(state, 2);
    transition.show = entriesOf(state, index, "show");
    transition.hide = entriesOf(state, index, "hide");
    return transition;
}

namespace {

void pushEntries(lua_State* state, const std::vector<Transition::Entry>& entries) {
    lua_createtable(state, static_cast<int>(entries.size()), 0);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const auto& entry = entries[at];
        lua_createtable(state, 0, 4);
        // The row is used as found, so each target that a transition moves needs a row in
        // `kTargets`.
        const auto named =
            std::ranges::find_if(kTargets, [&](const auto& pair) { return pair.second == entry.target; });
        lua_pushstring(state, named->first);
        lua_setfield(state, -2, "target");
        lua::pushNumber(state, entry.startposition);
        lua_setfield(state, -2, "startposition");
        lua::pushNumber(state, entry.endposition);
        lua_setfield(state, -2, "endposition");
        pushEasingFunction(state, entry.func);
        lua_setfield(state, -2, "func");
        // Stores the finished entry and pops it, which leaves the list on top for the next round.
        // Lua counts from 1, so entry 0 goes to place 1.
        lua_rawseti(state, -2, static_cast<lua_Integer>(at) + 1);
    }
}

} // namespace

// Writes the same shape that `transitionArgument` reads, so a table pushed here can be passed back
// by a script. `reverse_draw` is written only when true, since an absent field reads back as
// false.
void pushTransition(lua_State* state, const Transition& transition) {
    lua_createtable(state, 0, 4);
    lua::push(state, transition.name);
    lua_setfield(state, -2, "name");
    pushEntries(state, transition.show);
    lua_setfield(state, -2, "show");
    pushEntries(state, transition.hide);
    lua_setfield(state, -2, "hide");
    if (transition.reverse_draw) {
        lua_pushboolean(state, true);
        lua_setfield(state, -2, "reverse_draw");
    }
}

namespace {

using TransitionSet = std::initializer_list<std::pair<const char*, Transition (*)()>>;

// Maps the field names of a module to the functions that make the transitions; `openCarousel` runs
// them when it fills the module. The dissolve, scale and zoom makers serve both directions, while
// `reflection` and `perspective` have rows only here.
constexpr TransitionSet kHorizontal = {{"reflection", transitions::horizontal::reflection},
                                       {"basic_move", transitions::horizontal::basic_move},
                                       {"move_in", transitions::horizontal::move_in},
                                       {"reveal", transitions::horizontal::reveal},
                                       {"object_push", transitions::horizontal::object_push},
                                       {"coverflow", transitions::horizontal::coverflow},
                                       {"perspective", transitions::horizontal::perspective},
                                       {"dissolve", transitions::dissolve},
                                       {"scale", transitions::scale},
                                       {"zoom", transitions::zoom},
                                       {"revolve", transitions::horizontal::revolve}};

constexpr TransitionSet kVertical = {{"basic_move", transitions::vertical::basic_move},
                                     {"move_in", transitions::vertical::move_in},
                                     {"reveal", transitions::vertical::reveal},
                                     {"object_push", transitions::vertical::object_push},
                                     {"coverflow", transitions::vertical::coverflow},
                                     {"dissolve", transitions::dissolve},
                                     {"scale", transitions::scale},
                                     {"zoom", transitions::zoom},
                                     {"revolve", transitions::vertical::revolve}};

// ---- Carousels.

// An item of a package's carousel, whose content its own fields describe: near the centre, `load_content` runs while
// the item has no `content`, and far from it `unload_content` while it has one. Each is called as a method.
class ScriptItemContent final : public LazyContent {
public:
    // Holds the item by reference and the script through the anchor, so the item must live longer
    // than this object, but the script's state need not.
    ScriptItemContent(lua::Value anchor, scene::Node& item) : anchor_(std::move(anchor)), item_(item) {}

    void load_content() override { run("load_content"); }
    void unload_content() override { run("unload_content"); }

private:
    // Runs the hook, then looks at the item again and sets `loaded` by whether `content` is there
    // now. The hook itself therefore decides the state: a `load_content` that leaves `content` nil
    // leaves the item unloaded.
    void run(const char* hook) {
        callField(anchor_, item_, hook, [](lua_State* inner, int fields) {
            lua_pushvalue(inner, fields - 1);
            return 1;
        });
        lua_State* state = anchor_.state();
        const auto read = state ? lua::protect(state,
                                               [&](lua_State* inner) {
                                                   // An item without fields counts as not loaded, and
                                                   // the `&&` then skips the read of a table that was
                                                   // not pushed.
                                                   loaded = pushNodeFields(inner, item_) &&
                                                            lua_getfield(inner, -1, "content") != LUA_TNIL;
                                               })
                                : Result<>();
        if (!read)
            detail::logFailure(state, hook, read.error());
    }

    lua::Value anchor_;
    scene::Node& item_; // which outlives this
};

// A vertical carousel or wheel of a package's, whose own children may hold lazy content as the package describes it.
template <class Base>
class PackageColumn final : public Base {
public:
    PackageColumn(lua_State* state, std::string identifier, Size size)
        : Base(std::move(identifier), size), anchor_(stateAnchor(state)) {
        // The base reports values through this callback, which carries `this`; it is kept in the
        // column's own member and so goes away with it.
        this->itemField = [this](scene::Node& item, const char* field, double value) { write(item, field, value); };
    }

private:
    // A field of the child as the package reads it.
    void write(scene::Node& item, const char* field, double value) {
        // The state is null once the package is closed. Then the write is skipped and nothing is
        // logged.
        lua_State* state = anchor_.state();
        const auto written = state ? lua::protect(state,
                                                  [&](lua_State* inner) {
                                                      lua::push(inner, item.shared());
                                                      lua::pushNumber(inner, value);
                                                      // A `lua_setfield` can run a metamethod and raise an
                                                      // error, so it needs the protected call around it:
                                                      // C++ code is the caller here, not a script.
                                                      lua_setfield(inner, -2, field);
                                                  })
                                   : Result<>();
        if (!written)
            detail::logFailure(state, field, written.error());
    }

    // Content that the base already knows for a child takes precedence, and the package's fields
    // are consulted only when there is none.
    LazyContent* lazyContentOf(scene::Node& child) override {
        if (LazyContent* own = Base::lazyContentOf(child))
            return own;
        // Each object is held by its own pointer, so the address handed to the base stays good
        // when the vector grows and moves its elements.
        return contents_.emplace_back(std::make_unique<ScriptItemContent>(anchor_, child)).get();
    }

    lua::Value anchor_;
    std::vector<std::unique_ptr<ScriptItemContent>> contents_; // one for each child ever added
};

} // namespace

// Gives a single item shared content of its own, with a fresh anchor, where a column keeps the
// content of its children itself.
std::shared_ptr<LazyContent> packageItemContent(lua_State* state, scene::Node& item) {
    return std::make_shared<ScriptItemContent>(stateAnchor(state), item);
}

// Takes the identifier, width and height, each with a default. A `Carousel` is made as it is,
// while the vertical kinds are wrapped in `PackageColumn`, which reaches the hooks of their
// children.
template <class T>
int newCarousel(lua_State* state) {
    const Size size{luaL_optnumber(state, 2, scene::screenWidth()), luaL_optnumber(state, 3, scene::screenHeight())};
    const std::string identifier = luaL_optstring(state, 1, "carousel");
    if constexpr (std::is_same_v<T, Carousel>) {
        lua::push(state, scene::make<Carousel>(identifier, size));
    } else {
        lua::push(state, scene::make<PackageColumn<T>>(state, identifier, size));
        // A fling adds no travel to a column, so its `swipespeed` and `swipefunc` are fields that nothing reads.
        lua::pushFields(state, -1, true);
        // The starting `swipespeed` is the screen's height for a time picker and its width for a
        // plain vertical carousel.
        const bool wheel = std::is_same_v<T, CarouselTimepicker>;
        lua::pushNumber(state, wheel ? scene::screenHeight() : scene::screenWidth());
        lua_setfield(state, -2, "swipespeed");
        pushEasingFunction(state, scene::outQuad);
        lua_setfield(state, -2, "swipefunc");
        lua_pop(state, 1);
    }
    return 1;
}

// A carousel's module holds its transitions, each a table that `setTransition` takes.
template <class T>
void openCarousel(lua_State* state, int module) {
    // The type picks the set, and each maker's result becomes a field of the module under the name
    // in the row.
    for (const auto& [name, make] : std::is_same_v<T, Carousel> ? kHorizontal : kVertical) {
        pushTransition(state, make());
        lua_setfield(state, module, name);
    }
    // The time picker's module has this one in addition to the vertical set.
    if constexpr (std::is_same_v<T, CarouselTimepicker>) {
        pushTransition(state, transitions::vertical::timepicker());
        lua_setfield(state, module, "timepicker");
    }
}

namespace {

// Leaving out the argument and passing false both give the eased arrival.
Arrival arrivalOf(std::optional<bool> instant) {
    return instant.value_or(false) ? Arrival::instant : Arrival::eased;
}

} // namespace

template <class T>
int moveto(lua_State* state) {
    lua::get<T>(state, 1).moveto(itemNumber(state, 2, {}), arrivalOf(lua::get<std::optional<bool>>(state, 3)));
    return 0;
}

// The templates are defined in this source file, so each type that other sources use needs a line
// here, or the program does not link. `moveto` has no line for `CarouselTimepicker`.
template int newCarousel<Carousel>(lua_State* state);
template int newCarousel<CarouselVertical>(lua_State* state);
template int newCarousel<CarouselTimepicker>(lua_State* state);
template void openCarousel<Carousel>(lua_State* state, int module);
template void openCarousel<CarouselVertical>(lua_State* state, int module);
template void openCarousel<CarouselTimepicker>(lua_State* state, int module);
template int moveto<Carousel>(lua_State* state);
template int moveto<CarouselVertical>(lua_State* state);

// Looks for `fonts.helvetica_thin` in the parent and keeps the host's default font when either
// step is missing.
host::Font dialogFont(lua_State* state, int parent) {
    const int top = lua_gettop(state);
    host::Font font = host::defaultFont();
    if (lua_getfield(state, parent, "fonts") == LUA_TTABLE && lua_getfield(state, -1, "helvetica_thin") != LUA_TNIL)
        font = lua::get<host::Font>(state, -1);
    // One or two values were pushed, depending on how far the lookup got, so the stack is set back
    // to its noted height rather than popped by a count.
    lua_settop(state, top);
    return font;
}

// A missing text becomes an empty one. The layout is paid for before the text is copied.
std::string dialogText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_optlstring(state, index, "", &length);
    spendOnLayout(state, index, {text, length});
    return {text, length};
}

// Keeps a missing text apart from an empty one: nil gives an empty optional, and "" gives a text
// of no length.
std::optional<std::string> optionalText(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? std::nullopt : std::optional<std::string>(dialogText(state, index));
}

// Stores the nodes as named fields of the holder, where a script can reach them. The last pop
// takes off the holder and its fields together, so the stack ends as it began.
void keepFields(lua_State* state, const std::shared_ptr<scene::Node>& holder,
                std::initializer_list<std::pair<const char*, std::shared_ptr<scene::Node>>> fields) {
    lua::push(state, holder);
    lua::pushFields(state, -1, true);
    for (const auto& [name, node] : fields) {
        lua::push(state, node);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 2);
}

} // namespace types

std::int64_t viewportCost(lua_State*) {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // Entries 2 and 3 of the viewport are its width and height. Widening before the product keeps
    // it from overflowing a 32-bit integer. A viewport of 100 by 50 costs 5000 times the rate for
    // a pixel.
    return std::int64_t{viewport[2]} * viewport[3] * rates::kInstructionsPerDrawnPixel;
}

namespace types {

using scene::Mat4;
using scene::Matrix;

using rates::kLargestPicture;

// Only the address matters, as a key in the Lua registry that no other object shares; the value is
// not read.
const char kBoundByHandle = 0;

// Without a current account no texture counts as the package's own.
bool isOwnTexture(const scene::Texture& texture) {
    const ResourceAccount* account = ResourceAccount::current();
    return account && texture.paidBy(*account);
}

GLint glInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The widest range of Lua integers is passed because a viewport may start at a negative place; the
// limits of `GLint` are left to `lua::checked`.
GLint viewportPlace(lua_State* state, int index) {
    return lua::checked<GLint>(state, index, lua::pixels(LUA_MAXINTEGER, LUA_MININTEGER));
}

GLsizei viewportSide(lua_State* state, int index) {
    return lua::checked<GLsizei>(state, index, lua::pixels());
}

void printMatrix(const Mat4& matrix) {
    scene::printMatrix(Matrix(matrix));
}

// Pushes nil and the message and returns their count, so that a Lua function can end with `return
// failed(...)`.
int failed(lua_State* state, const std::string& message) {
    lua_pushnil(state);
    lua::push(state, message);
    return 2;
}

namespace {

// A source is bounded, and spends about what the driver's compiler takes, before it is compiled.
using rates::kInstructionsPerShaderByte;
using rates::kLongestShader;

// Its macros are expanded as the driver's preprocessor would, by count alone, before the driver sees it: a source whose
// macros name others many times over grows past any memory in the compiler.
std::string_view shaderSource(lua_State* state, int index) {
    using rates::kMostShaderTokens;
    std::size_t length = 0;
    const char* source = luaL_checklstring(state, index, &length);
    // The length is tested before anything is spent or expanded, so both later steps work on a
    // bounded source.
    if (length > kLongestShader)
        luaL_argerror(state, index,
                      fmt::format("a shader of {} bytes is longer than {}", length, kLongestShader).c_str());
    // Pays for the source as written before its macros are counted, since the counting takes time
    // of its own.
    lua::spend(state, static_cast<std::int64_t>(length) * kInstructionsPerShaderByte);
    const auto expanded = expandedTokens({source, length}, kMostShaderTokens);
    if (!expanded)
        luaL_argerror(state, index,
                      fmt::format("a shader whose macros make more than {} tokens", kMostShaderTokens).c_str());
    // Pays only for what the macros add to the source. If 100 bytes expand to tokens that count as
    // 250 bytes, another 150 are paid for; if they count as 80, the difference is negative and
    // nothing more is spent.
    lua::spend(state, std::max<std::int64_t>(*expanded * rates::kShaderBytesPerToken - std::int64_t(length), 0) *
                          kInstructionsPerShaderByte);
    // The view points into the Lua string, which stays valid while the argument is on the stack.
    // That string ends in a zero byte, which matters because `createProgram` passes on the bare
    // pointer.
    return {source, length};
}

} // namespace

int createProgram(lua_State* state) {
    const std::string_view vertex = shaderSource(state, 1);
    const std::string_view fragment = shaderSource(state, 2);
    // What the driver keeps of a program counts in the package's memory for as long as the package keeps it.
    auto taken = std::make_shared<const lua::MemoryCharge>(
        state, rates::kHeldPerProgram + rates::kHeldPerShaderByte * (vertex.size() + fragment.size()));
    // The memory charge is already held at this point, so a package without room for the program
    // fails before the driver is given any work.
    auto program = scene::createProgram(vertex.data(), fragment.data());
    if (!program)
        return failed(state, program.error());
    // Read before the program is moved into its shared object, as `name` is needed again for
    // `keepNamed`.
    const GLuint name = program->name();
    lua::push(state, std::make_shared<LinkedProgram>(std::move(*program)));
    // Hands the charge taken before compilation to the pushed program, so that it lasts as long as
    // the program's handle rather than ending with this call.
    lua::charge(state, {-1}, std::move(taken));
    keepNamed(state, Named::program, name);
    return 1;
}

int pushBitmap(lua_State* state, host::Bitmap bitmap, std::shared_ptr<const lua::MemoryCharge> taken) {
    // Measured before the move below, which takes the pixels out of `bitmap`.
    const std::size_t bytes = bitmap.bytes().size();
    lua::push(state, std::make_shared<host::Bitmap>(std::move(bitmap)));
    // A charge taken before the bitmap was made is passed on to it. Only a bitmap that comes
    // without one is charged here, so the same pixels are not counted twice.
    if (taken)
        lua::charge(state, {-1}, std::move(taken));
    else
        lua::charge(state, {-1}, bytes);
    return 1;
}

// Gives 0 for a size with an empty or negative side or with more than `kMaxPixels`, and otherwise
// the number of pixels. The product is taken in 64 bits, so large sides do not wrap round to a
// small count.
std::int64_t pixelsOf(double width, double height) {
    const std::int64_t wide = host::wholePixels(width);
    const std::int64_t high = host::wholePixels(height);
    return wide <= 0 || high <= 0 || wide * high > host::Bitmap::kMaxPixels ? 0 : wide * high;
}

// Counts one byte a pixel at 8 bits and four otherwise, so 100 by 50 is charged as 5000 or 20000
// bytes. A size that gives no pixels gets no charge, and the null result tells `pushBitmap` that
// none was taken.
std::shared_ptr<const lua::MemoryCharge> chargeBeforeMaking(lua_State* state, double width, double height,
                                                            int bitsPerPixel) {
    const std::int64_t pixels = pixelsOf(width, height);
    if (pixels == 0)
        return nullptr;
    return std::make_shared<const lua::MemoryCharge>(state,
                                                     static_cast<std::size_t>(pixels * (bitsPerPixel == 8 ? 1 : 4)));
}

// Replaces the host's own reason with one fixed message for the script.
int failedBitmap(lua_State* state, Result<host::Bitmap> bitmap) {
    if (!bitmap)
        return failed(state, "Failed to load bitmap");
    return pushBitmap(state, std::move(*bitmap));
}

int newWithSize(lua_State* state) {
    // Looks at the exact type, so a string such as "10" is refused although Lua could convert it.
    // The refusal is returned as nil and a message, not raised.
    if (lua_type(state, 1) != LUA_TNUMBER || lua_type(state, 2) != LUA_TNUMBER)
        return failed(state, "Parameters width and height should be numbers");
    const double width = lua_tonumber(state, 1);
    const double height = lua_tonumber(state, 2);
    const bool givesDepth = !lua_isnoneornil(state, 3);
    const bool depthIsNumber = lua_type(state, 3) == LUA_TNUMBER;
    // A depth of the wrong type is reported only for a size above zero. Otherwise the depth falls
    // back to 32 and the size goes on to `newWithSize` to be judged there.
    if (width > 0 && height > 0 && givesDepth && !depthIsNumber)
        return failed(state, "Parameter bitsPerPixel should be a number");
    const int bitsPerPixel = depthIsNumber ? host::wholePixels(lua_tonumber(state, 3)) : 32;
    // A size or depth that the host refuses is refused before anything is made.
    auto taken =
        bitsPerPixel == 32 || bitsPerPixel == 8 ? chargeBeforeMaking(state, width, height, bitsPerPixel) : nullptr;
    // The memory was charged before this line, so a bitmap beyond the package's share is refused
    // before its pixels are allocated.
    auto made = host::Bitmap::newWithSize(width, height, bitsPerPixel);
    if (!made)
        return failed(state, made.error());
    return pushBitmap(state, std::move(*made), std::move(taken));
}

int loadBitmapFromData(lua_State* state) {
    if (lua_type(state, 1) != LUA_TSTRING)
        return failed(state, "Invalid parameter");
    std::size_t size = 0;
    const char* bytes = lua_tolstring(state, 1, &size);
    const std::string_view data(bytes, size);
    // Its pixels are charged by the size that its header claims, before it is decoded, and one past the largest is
    // refused by it, which the log says.
    auto decoded = host::Bitmap::newFromDataAtMost(data, kLargestPicture);
    // The header is read again only after decoding has failed, to log a size over the limit. The
    // script gets the same general message for this as for other failures.
    if (const auto size = decoded ? std::nullopt : host::Bitmap::sizeOf(data);
        size && std::max(size->width, size->height) > kLargestPicture)
        logFor(state, host::LogLevel::error,
               {"ERROR: image bitmap larger than allowed: ", std::to_string(size->width), "x",
                std::to_string(size->height)});
    return failedBitmap(state, std::move(decoded));
}

// Uploads into whatever texture GL has bound at the moment, which is global state, so the bound
// name is first traced back to a texture object of this package.
int texImage(lua_State* state) {
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    const auto bound = static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_2D));
    scene::Texture* texture = nullptr;
    if (bound != 0) {
        // Looks the bound name up among the textures kept by name. If none is found, the texture
        // kept in the registry under `kBoundByHandle` is the second candidate.
        pushNamed(state, Named::texture, bound);
        texture = static_cast<scene::Texture*>(lua::toObject(state, -1, lua::typeOf<scene::Texture>));
        lua_rawgetp(state, LUA_REGISTRYINDEX, &kBoundByHandle);
        auto* byHandle = static_cast<scene::Texture*>(lua::toObject(state, -1, lua::typeOf<scene::Texture>));
        // The texture in the registry may no longer be the bound one, so it counts only if its
        // name still matches and the current account paid for it.
        if (!texture && byHandle && byHandle->name() == bound && isOwnTexture(*byHandle))
            texture = byHandle;
    }
    // Also catches a bound name of 0, for which no lookup was made.
    luaL_argcheck(state, texture != nullptr, 1, "no texture of this package is bound");
    texture->uploadBound(bitmap);
    return 0;
}

} // namespace types

namespace types {

using namespace widgets;

// Tries a button, then an image, and leaves any other value to `textureArgument`. The texture is
// shared with the widget, not copied.
std::shared_ptr<scene::Texture> sharedTexture(lua_State* state, int index) {
    if (const auto* button = static_cast<Button*>(lua::toObject(state, index, lua::typeOf<Button>)))
        return button->texture();
    if (const auto* image = static_cast<scene::Image*>(lua::toObject(state, index, lua::typeOf<scene::Image>)))
        return image->texture();
    return textureArgument(state, index);
}

// Makes a new button with the identifier, size and texture of the given node. The two nodes are
// separate objects, so moving or resizing one leaves the other as it was, but they draw from the
// same texture.
std::shared_ptr<Button> viewOf(lua_State* state, int index) {
    const auto& node = *static_cast<scene::Node*>(lua::checkObject(state, index, lua::typeOf<scene::Node>));
    return scene::make<Button>(node.identifier, sharedTexture(state, index), Size(node.size));
}

} // namespace types

namespace types {
namespace {

using namespace widgets;

// A package's own child of a scroll container, as its fields describe it. Near the centre a child that has
// `load_content` and whose `loaded` is false is loaded; far from it, one that has `unload_content` too and whose
// `loaded` is true is unloaded. Each hook is called as a method, and sets `loaded` itself.
class ScriptContent final : public LazyContent {
public:
    // Itself, made ready for the child, or null when the child's fields ask for neither.
    LazyContent* of(lua_State* state, scene::Node& child) {
        // One object serves all the children in turn: each call aims it at another child and sets
        // `loaded` anew, so the pointer returned holds for that child only until the next call.
        state_ = state;
        child_ = &child;
        // Stays false when the child has no fields or the read fails, and the result is then null.
        bool lazy = false;
        const auto read = lua::protect(state, [&](lua_State* inner) {
            if (!pushNodeFields(inner, child))
                return;
            const int fields = lua_gettop(inner);
            lua_getfield(inner, fields, "loaded");
            const bool hasLoaded = lua_isboolean(inner, -1);
            loaded = lua_toboolean(inner, -1);
            const bool loads = lua_getfield(inner, fields, "load_content") == LUA_TFUNCTION;
            const bool unloads = lua_getfield(inner, fields, "unload_content") == LUA_TFUNCTION;
            // A child needs a boolean `loaded` and a `load_content` to take part. With `loaded`
            // false that is enough; with `loaded` true it also needs an `unload_content`, as
            // otherwise there is nothing left to do for it.
            lazy = hasLoaded && loads && (!loaded || unloads);
        });
        if (!read)
            detail::logFailure(state, "load_content", read.error());
        return lazy ? this : nullptr;
    }

    void load_content() override { call("load_content"); }
    void unload_content() override { call("unload_content"); }

private:
    // Acts on the child that `of` was last called for. `loaded` is not read again here; the next
    // call of `of` picks up what the hook has set.
    void call(const char* hook) {
        const auto called = lua::protect(state_, [&](lua_State* inner) {
            if (!pushNodeFields(inner, *child_))
                return;
            lua_getfield(inner, -1, hook);
            // The stack holds the child's handle, its fields and the hook, so -3 is the handle,
            // passed as the method's `self`.
            lua_pushvalue(inner, -3);
            lua_call(inner, 1, 0);
        });
        if (!called)
            detail::logFailure(state_, hook, called.error());
    }

    lua_State* state_ = nullptr;
    // Set by `of` and not owned, so the child has to stay alive until its hook has run.
    scene::Node* child_ = nullptr;
};

// A scroll container of a package's, which also drives the lazy content of the package's own children, writes their
// `distance`, and tells one with an `isinView` hook when it comes into view, as it does the app's own rows.
template <class Base>
class PackageScroller final : public Base {
public:
    PackageScroller(lua_State* state, std::string identifier, Size size) : Base(std::move(identifier), size) {
        // Pushed only to give the anchor a value to hold, as in `stateAnchor`.
        lua_pushboolean(state, true);
        anchor_ = lua::Value(state, -1);
        lua_pop(state, 1);
    }

private:
    // Content that the base already has for the child comes first. Otherwise the shared `script_`
    // is aimed at the child, and a closed state gives none.
    LazyContent* lazyContentOf(scene::Node& child) override {
        if (LazyContent* own = Base::lazyContentOf(child))
            return own;
        lua_State* state = anchor_.state();
        return state ? script_.of(state, child) : nullptr;
    }

    // Lets the base do its own work, then writes `distance` for the script and keeps `inview` up
    // to date. Only a child with an `isinView` function and a boolean `inview` is watched further.
    void noteDistance(scene::Node& child, widgets::ViewWatcher* watcher, double distance) override {
        Base::noteDistance(child, watcher, distance);
        lua_State* state = anchor_.state();
        if (!state)
            return;
        bool seen = false;
        const auto noted = lua::protect(state, [&](lua_State* inner) {
            if (!pushNodeFields(inner, child))
                return;
            const int fields = lua_gettop(inner);
            lua::pushNumber(inner, distance);
            lua_setfield(inner, fields, "distance");
            if (lua_getfield(inner, fields, "isinView") != LUA_TFUNCTION ||
                lua_getfield(inner, fields, "inview") != LUA_TBOOLEAN)
                return;
            const bool inview = lua_toboolean(inner, -1);
            // On a screen 800 high the boundary is 400: at 399 a child comes into view, at 401 it
            // leaves, and at exactly 400 `inview` keeps its value.
            const bool near = distance < scene::screenHeight() / 2;
            if (distance > scene::screenHeight() / 2 && inview) {
                lua_pushboolean(inner, false);
                lua_setfield(inner, fields, "inview");
            } else if (near && !inview) {
                lua_pushboolean(inner, true);
                lua_setfield(inner, fields, "inview");
                // Only noted here, so that the hook runs in a protected call of its own once
                // `inview` is stored. The stored value keeps the hook from being called again
                // while the child stays near.
                seen = true;
            }
        });
        if (!noted)
            detail::logFailure(state, "isinView", noted.error());
        if (seen)
            callIsinView(state, child);
    }

    // Calls the hook with the child's handle as `self`. An error in it is logged and goes no
    // further, so the scroller can carry on with its other children.
    void callIsinView(lua_State* state, scene::Node& child) {
        const auto called = lua::protect(state, [&](lua_State* inner) {
            if (!pushNodeFields(inner, child))
                return;
            lua_getfield(inner, -1, "isinView");
            lua_pushvalue(inner, -3);
            lua_call(inner, 1, 0);
        });
        if (!called)
            detail::logFailure(state, "isinView", called.error());
    }

    lua::Value anchor_; // nil once the package's state is closed
    ScriptContent script_;
};

} // namespace

// Takes an identifier, a width and a height, each optional. The result is a `PackageScroller`
// around the given type, so that a package's children get their hooks and distances.
template <class T>
int newScroller(lua_State* state) {
    const Size size{luaL_optnumber(state, 2, scene::screenWidth()), luaL_optnumber(state, 3, scene::screenHeight())};
    lua::push(state, scene::make<PackageScroller<T>>(state, luaL_optstring(state, 1, "scrollable"), size));
    return 1;
}

template int newScroller<Scrollable>(lua_State* state);
template int newScroller<MaskedScrollable>(lua_State* state);

} // namespace types

namespace types {

namespace {

constexpr const char* kScriptSuffix = ".lua";

} // namespace

const char* const kOpenFailed = "zipfile open failed";

// Anything but a table counts as no parameters. The raw length is used, so a metatable on the list
// has no say.
int countOf(lua_State* state, const lua::Value& parameters) {
    parameters.push(state);
    const auto count = lua_istable(state, -1) ? static_cast<int>(lua_rawlen(state, -1)) : 0;
    lua_pop(state, 1);
    return count;
}

// Spreads the list out as separate values on top of the stack and returns how many there are, as a
// function call needs them.
int pushParameters(lua_State* state, const lua::Value& parameters) {
    const int count = countOf(state, parameters);
    // One slot more than the count is asked for, because the list itself lies under the values
    // until it is removed.
    luaL_checkstack(state, count + 1, "too many parameters");
    parameters.push(state);
    // Each push moves the list one place further down, so it lies at minus `index` in every round:
    // at -1 for the first value and -2 for the second. After three values it is at -4, where the
    // removal below takes it out.
    for (int index = 1; index <= count; ++index)
        lua_rawgeti(state, -index, index);
    lua_remove(state, -count - 1);
    return count;
}

// Packs the stack from `first` to the top into a list and leaves the stack as it was. With `first`
// at 3 and the top at 5, those values become elements 1 to 3. A `first` past the top gives an
// empty list, with the size hint held at 0.
lua::Value collect(lua_State* state, int first) {
    const int top = lua_gettop(state);
    lua_createtable(state, std::max(top - first + 1, 0), 0);
    for (int index = first; index <= top; ++index) {
        lua_pushvalue(state, index);
        lua_rawseti(state, -2, index - first + 1);
    }
    lua::Value list(state, -1);
    lua_pop(state, 1);
    return list;
}

namespace {

// Logs what a loader could not do, unless the package was stopped in its own call, which logs the stop.
void logFailure(lua_State* state, Caller caller, std::initializer_list<std::string_view> line) {
    if (caller == Caller::app || !lua::isStopped(state))
        logFor(state, host::LogLevel::error, line);
}

// Sets a field of the node's handle, such as one the script could have added itself. False where it could not, which
// it logs unless the package was stopped.
bool setField(lua_State* state, const std::shared_ptr<scene::Node>& node, const char* name, const lua::Value& value) {
    const auto set = lua::protect(state, [&](lua_State* inner) {
        lua::push(inner, node);
        value.push(inner);
        lua_setfield(inner, -2, name);
    });
    if (!set && !lua::isStopped(state))
        logFor(state, host::LogLevel::error, {"ERROR: could not set ", name, ": ", set.error()});
    return bool(set);
}

lua::Value textValue(lua_State* state, const std::string& text) {
    lua::push(state, text);
    lua::Value value(state, -1);
    lua_pop(state, 1);
    return value;
}

} // namespace

// Gives back a node in each case where it returns. `empty`, which carries the path, source and
// parameters as fields, stands in when the archive, the entry or its code fails, so the caller has
// a node to place either way.
std::shared_ptr<scene::Node> zipRequire(lua_State* state, const std::string& zipPath, const std::string& source,
                                        const lua::Value& parameters, Caller caller) {
    // Once one of its calls fails, nothing more of it runs: the package was stopped in it.
    const auto empty = scene::make<scene::Node>("ziprequire");
    if (!setField(state, empty, "zip_path", textValue(state, zipPath)) ||
        !setField(state, empty, "source", textValue(state, source)) ||
        !setField(state, empty, "parameters", parameters))
        return empty;

    const std::string entry = source + kScriptSuffix;
    const int count = countOf(state, parameters);
    logFor(state, host::LogLevel::info, {"ziprequire: ", std::to_string(count), " parameters, ", zipPath, ", ", entry});
    // A parameter's `__tostring` is the package's code, and may run on, as any other. Where it fails, the loader
    // is called by the app, which cannot give the package the error, so the package is stopped.
    const auto logged = lua::protect(state, [&](lua_State* inner) {
        parameters.push(inner);
        // Each parameter is turned into text in a call of its own, so that an error can be logged
        // with the number of the parameter that caused it.
        for (int index = 1; index <= count; ++index) {
            lua_pushcfunction(inner, [](lua_State* text) {
                lua_pushstring(text, lua::textOf(text, 1).c_str());
                return 1;
            });
            // The list lies at -2 under the function just pushed. The pop at the end of the round
            // takes the text off and leaves the list on top again.
            lua_rawgeti(inner, -2, index);
            if (lua_pcall(inner, 1, 1, 0) != LUA_OK) {
                lua::spend(inner, 0);
                logFor(inner, host::LogLevel::error,
                       {"ERROR: ziprequire(", zipPath, "):", entry, " failed: parameter ", std::to_string(index), ": ",
                        lua_type(inner, -1) == LUA_TSTRING ? lua_tostring(inner, -1) : luaL_typename(inner, -1)});
                lua::stop(inner, lua::Stop::error);
            }
            logFor(inner, host::LogLevel::info,
                   {"ziprequire parameter ", std::to_string(index), ": ", lua_tostring(inner, -1)});
            lua_pop(inner, 1);
        }
    });
    if (!logged) {
        logFailure(state, caller, {"ERROR: ziprequire(", zipPath, "):", entry, " failed: ", logged.error()});
        return empty;
    }

    // A missing or unreadable archive is logged as information, not as an error, and gives the
    // empty node.
    const auto archive = content::openPackage(host::documents(zipPath));
    if (!archive) {
        logFor(state, host::LogLevel::info, {kOpenFailed, " ", zipPath});
        return empty;
    }
    // A listing that fails is treated as an empty one. A name has to match in full, so the source
    // "menu" finds "menu.lua" but not "ui/menu.lua".
    for (const std::string& name : (*archive)->list().value_or(std::vector<std::string>())) {
        logFor(state, host::LogLevel::info, {"checking ", name});
        if (name != entry)
            continue;
        auto text = (*archive)->readAll(name);
        const auto built =
            text ? buildPackage(state, {fmt::format("ziprequire({}):{}", zipPath, name), std::move(*text), *archive},
                                [&](lua_State* inner) { return pushParameters(inner, parameters); })
                 : failure(text);
        if (!built) {
            logFailure(state, caller, {"ERROR: ziprequire(", zipPath, "):", name, " failed: ", built.error()});
            return empty;
        }
        // The code gets the parameters as its arguments while it is being built, but the node they
        // are stored on exists only now. The result is not looked at: the node is returned even if
        // this field could not be set.
        setField(state, *built, "parameters", parameters);
        return *built;
    }
    // Reached when no name in the archive matches the entry.
    return empty;
}

} // namespace types

void pushZipfile(lua_State* state) {
    lua::push(state, PackageFiles::zipfile());
}

// ---- Model definitions.

namespace {

// Three numbers of a list, or of the fields of these names.
template <int count>
glm::vec<count, float> numbers(lua_State* state, int index, const char* field, const char* const (&names)[count]) {
    // Starts at zero, so a field that is missing or is not a table gives zeros.
    glm::vec<count, float> values{};
    if (lua_getfield(state, index, field) == LUA_TTABLE) {
        for (int i = 0; i < count; ++i) {
            // Each number is looked up by position first and then by name, so {1, 2, 3} and {x =
            // 1, y = 2, z = 3} give the same vector. A component found neither way is 0.
            if (lua_rawgeti(state, -1, i + 1) == LUA_TNIL) {
                lua_pop(state, 1);
                lua_getfield(state, -1, names[i]);
            }
            values[i] = static_cast<float>(luaL_optnumber(state, -1, 0));
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
    return values;
}

// Walks the list at a stack index, with each element on top of the stack. Its length is what it holds, whatever its
// metatable says, since every element makes something in C++.
template <class F>
void eachOf(lua_State* state, int index, const char* what, F&& visit) {
    // `index` has to be absolute, since each element is pushed above the list before `visit` runs.
    // `visit` has to leave the stack as it found it, because the pop after it is meant for the
    // element.
    luaL_argexpected(state, lua_istable(state, index), index, what);
    const auto length = static_cast<lua_Integer>(lua_rawlen(state, index));
    for (lua_Integer i = 1; i <= length; ++i) {
        lua_rawgeti(state, index, i);
        visit();
        lua_pop(state, 1);
    }
}

constexpr const char* kXyz[] = {"x", "y", "z"};
constexpr const char* kUv[] = {"u", "v"};

} // namespace

// Reads three nested lists, meshes of faces of corners, and each corner gives a position, a normal
// and a texture place. A wrong shape at any of these levels raises an error, while missing numbers
// in a corner become 0.
content::ModelDefinition modelDefinition(lua_State* state, int index) {
    // The pushes below would shift a relative index, so it is made absolute first.
    index = lua_absindex(state, index);
    content::ModelDefinition definition;
    if (lua_getfield(state, index, "meshes") != LUA_TTABLE)
        luaL_error(state, "a model definition has a list of meshes");
    const int meshes = lua_gettop(state);
    eachOf(state, meshes, "a mesh", [&] {
        // The reference stays good while the faces are read, because the next element is added to
        // `meshes` only after this visit ends. The same holds for `face` inside its own list.
        auto& faces = definition.meshes.emplace_back();
        lua_getfield(state, -1, "faces");
        // A mesh without `faces` leaves nil at this position, which `eachOf` refuses with an
        // error.
        const int list = lua_gettop(state);
        eachOf(state, list, "a list of faces", [&] {
            auto& face = faces.emplace_back();
            const int corners = lua_gettop(state);
            // A definition may name one face many times over, so that a small one is read into a huge model: each
            // corner is spent from the budget as it is read.
            lua::spend(state, rates::kInstructionsPerCorner * static_cast<std::int64_t>(lua_rawlen(state, corners)));
            eachOf(state, corners, "a face", [&] {
                const int corner = lua_gettop(state);
                if (!lua_istable(state, corner))
                    luaL_error(state, "a vertex record is a table");
                face.push_back({numbers(state, corner, "vertex", kXyz), numbers(state, corner, "normal", kXyz),
                                numbers(state, corner, "texture", kUv)});
            });
        });
        lua_pop(state, 1);
    });
    lua_pop(state, 1);
    return definition;
}

} // namespace vosa::script
