/*
 * Moves carousels, their transitions and the arguments of dialogs between Lua and the widgets.
 * Transition tables are read into lists of entries and written back through one table of target
 * names, so both directions agree on the spelling. The vertical and wheel carousels made here give
 * their children lazy content, which later reaches the package's hooks and fields through a kept
 * anchor to the Lua state. Since those later accesses start from the widgets, field reads and
 * writes there run protected and their failures are logged.
 */
#include "base/rates.h"
#include "lua/protect.h"
#include "lua/state.h"
#include "script/types/shared.h"
#include "widgets/containers/carousel.h"
#include "widgets/containers/carousel_item.h"
#include "widgets/containers/carousel_timepicker.h"
#include "widgets/containers/carousel_vertical.h"
#include "widgets/containers/transitions.h"

// The carousels' transitions and items, and what the dialogs read.
namespace vosa::script {

namespace types {

using namespace widgets;

// The pushed `true` only gives the anchor something to hold. What the holders here want is its
// `state()`, which they test for null before they touch Lua.
lua::Value stateAnchor(lua_State* state) {
    lua_pushboolean(state, true);
    lua::Value anchor(state, -1);
    lua_pop(state, 1);
    return anchor;
}

// Takes 3 and 3.0 but refuses 2.5, whose floor is 2. A value that is no number at all passes this
// first check and is left to `lua::checked`, which also gets the range.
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

// Reads one list of a transition and leaves the stack as it was. A list that is missing or is no
// table counts as empty, while a bad entry inside a list raises a Lua error.
std::vector<Transition::Entry> entriesOf(lua_State* state, int transition, const char* list) {
    std::vector<Transition::Entry> entries;
    if (lua_getfield(state, transition, list) != LUA_TTABLE) {
        // lua_getfield pushes a value even when the field is missing, so this path has to pop too.
        lua_pop(state, 1);
        return entries;
    }
    const int table = lua_gettop(state);
    const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(state, table));
    // The length is tested before the loop, so an oversized list fails before any entry is read.
    if (length > kMostTransitionEntries)
        luaL_error(state, "a transition's %s has at most %d entries", list, int(kMostTransitionEntries));
    for (lua_Integer at = 1; at <= length; ++at) {
        lua_rawgeti(state, table, at);
        const int entry = lua_gettop(state);
        // A hole in the list arrives here as nil and raises this error as well.
        luaL_argexpected(state, lua_istable(state, entry), 1, "a transition whose entries are tables");
        lua_getfield(state, entry, "target");
        // The result is null when the target is missing or is no string, which is why the search
        // tests the pointer before comparing.
        const char* target = lua_tostring(state, -1);
        const auto known = std::ranges::find_if(
            kTargets, [target](const auto& pair) { return target && std::string_view(pair.first) == target; });
        // The order of these three reads fixes the offsets used below: with `func` on top at -1,
        // `endposition` is at -2 and `startposition` at -3.
        lua_getfield(state, entry, "startposition");
        lua_getfield(state, entry, "endposition");
        lua_getfield(state, entry, "func");
        // A missing `func` means linear. Any other value must be a known easing, even in an entry
        // whose target is then passed over; the positions are checked only for known targets.
        const scene::Easing* easing = lua_isnil(state, -1) ? &scene::linear : easingArgument(state, -1);
        if (!easing)
            luaL_error(state, "a transition's func should be one of the easing functions of animator2");
        // One of another target is passed over.
        if (known != std::end(kTargets))
            entries.push_back({known->second, luaL_checknumber(state, -3), luaL_checknumber(state, -2), *easing});
        // Drops the entry and its four fields at once, so the stack doesn't grow with the length
        // of the list.
        lua_settop(state, table);
    }
    lua_pop(state, 1);
    return entries;
}

} // namespace

// `index` must be absolute: `name` is still on the stack when `reverse_draw` is read, so a
// relative index would by then point at another value.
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

// Leaves one new table on the stack, in the form entriesOf reads. Each entry's target must be
// listed in kTargets, since the search result is used directly; a new target therefore needs its
// name there first.
void pushEntries(lua_State* state, const std::vector<Transition::Entry>& entries) {
    lua_createtable(state, static_cast<int>(entries.size()), 0);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const auto& entry = entries[at];
        lua_createtable(state, 0, 4);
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
        // Lua lists start at 1, so entry 0 of the vector goes to slot 1.
        lua_rawseti(state, -2, static_cast<lua_Integer>(at) + 1);
    }
}

} // namespace

void pushTransition(lua_State* state, const Transition& transition) {
    lua_createtable(state, 0, 4);
    lua::push(state, transition.name);
    lua_setfield(state, -2, "name");
    pushEntries(state, transition.show);
    lua_setfield(state, -2, "show");
    pushEntries(state, transition.hide);
    lua_setfield(state, -2, "hide");
    // Left out when false, because a missing field reads back as false in transitionArgument.
    if (transition.reverse_draw) {
        lua_pushboolean(state, true);
        lua_setfield(state, -2, "reverse_draw");
    }
}

namespace {

using TransitionSet = std::initializer_list<std::pair<const char*, Transition (*)()>>;

// The names become the keys under which packages find the transitions in the carousel's module.
// The functions are stored rather than their results, so openCarousel builds each transition when
// it fills a module.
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

// Has no `reflection` or `perspective`, so a vertical module offers 9 of these names against 11 in
// the horizontal one.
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
    ScriptItemContent(lua::Value anchor, scene::Node& item) : anchor_(std::move(anchor)), item_(item) {}

    void load_content() override { run("load_content"); }
    void unload_content() override { run("unload_content"); }

private:
    void run(const char* hook) {
        // The hook gets a single argument, the value in the slot just below its fields.
        callField(anchor_, item_, hook, [](lua_State* inner, int fields) {
            lua_pushvalue(inner, fields - 1);
            return 1;
        });
        // `loaded` follows the `content` field as it stands after the hook, not the fact that the
        // hook ran. A `load_content` that sets no content thus leaves it false, and an
        // `unload_content` that keeps its content leaves it true. Without a state, `loaded` keeps
        // its value.
        lua_State* state = anchor_.state();
        const auto read = state ? lua::protect(state,
                                               [&](lua_State* inner) {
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
        // The lambda captures `this`, so the column must stay at the address where it was built.
        // `this->` is needed because Base is a template parameter, whose members a plain name
        // would not find.
        this->itemField = [this](scene::Node& item, const char* field, double value) { write(item, field, value); };
    }

private:
    // A field of the child as the package reads it.
    void write(scene::Node& item, const char* field, double value) {
        lua_State* state = anchor_.state();
        // lua_setfield may run a metamethod of the package's, so an error in it has to be caught
        // here, not passed up into the widget that reported the value.
        const auto written = state ? lua::protect(state,
                                                  [&](lua_State* inner) {
                                                      lua::push(inner, item.shared());
                                                      lua::pushNumber(inner, value);
                                                      lua_setfield(inner, -2, field);
                                                  })
                                   : Result<>();
        if (!written)
            detail::logFailure(state, field, written.error());
    }

    // Content that the base class finds for the child comes first; the package's hooks are used
    // only when there is none.
    LazyContent* lazyContentOf(scene::Node& child) override {
        if (LazyContent* own = Base::lazyContentOf(child))
            return own;
        // The caller gets a bare pointer while `contents_` keeps ownership. Holding each object by
        // unique_ptr keeps that pointer valid when the vector grows and moves its elements.
        return contents_.emplace_back(std::make_unique<ScriptItemContent>(anchor_, child)).get();
    }

    lua::Value anchor_;
    std::vector<std::unique_ptr<ScriptItemContent>> contents_; // one for each child ever added
};

} // namespace

// For items outside a PackageColumn: the caller shares ownership of the content, but the item is
// held by reference and must live longer than it.
std::shared_ptr<LazyContent> packageItemContent(lua_State* state, scene::Node& item) {
    return std::make_shared<ScriptItemContent>(stateAnchor(state), item);
}

// Arguments are identifier, width and height, each optional: the defaults are "carousel" and the
// size of the screen. The new carousel is left on the stack as the one result.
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
        // On a screen of 1080 by 1920, a wheel gets a `swipespeed` of 1920 and a vertical carousel
        // one of 1080.
        const bool wheel = std::is_same_v<T, CarouselTimepicker>;
        lua::pushNumber(state, wheel ? scene::screenHeight() : scene::screenWidth());
        lua_setfield(state, -2, "swipespeed");
        pushEasingFunction(state, scene::outQuad);
        lua_setfield(state, -2, "swipefunc");
        // Takes the fields off again, so that the column is on top when it is returned.
        lua_pop(state, 1);
    }
    return 1;
}

// A carousel's module holds its transitions, each a table that `setTransition` takes.
template <class T>
void openCarousel(lua_State* state, int module) {
    // Each module gets tables of its own, so a package that alters one carousel's transition
    // leaves the other modules' alone. `module` must be an absolute index, as the new table lies
    // on top when the field is set.
    for (const auto& [name, make] : std::is_same_v<T, Carousel> ? kHorizontal : kVertical) {
        pushTransition(state, make());
        lua_setfield(state, module, name);
    }
    if constexpr (std::is_same_v<T, CarouselTimepicker>) {
        pushTransition(state, transitions::vertical::timepicker());
        lua_setfield(state, module, "timepicker");
    }
}

namespace {

// An omitted flag means an eased move; only an explicit true is instant.
Arrival arrivalOf(std::optional<bool> instant) {
    return instant.value_or(false) ? Arrival::instant : Arrival::eased;
}

} // namespace

// Takes the item's number as the second argument and the optional instant flag as the third.
template <class T>
int moveto(lua_State* state) {
    lua::get<T>(state, 1).moveto(itemNumber(state, 2, {}), arrivalOf(lua::get<std::optional<bool>>(state, 3)));
    return 0;
}

// The template bodies are in this source file, so other files can link only to the instantiations
// listed here. Another carousel type needs its own lines; `moveto` has none for
// CarouselTimepicker.
template int newCarousel<Carousel>(lua_State* state);
template int newCarousel<CarouselVertical>(lua_State* state);
template int newCarousel<CarouselTimepicker>(lua_State* state);
template void openCarousel<Carousel>(lua_State* state, int module);
template void openCarousel<CarouselVertical>(lua_State* state, int module);
template void openCarousel<CarouselTimepicker>(lua_State* state, int module);
template int moveto<Carousel>(lua_State* state);
template int moveto<CarouselVertical>(lua_State* state);

// Uses the default font unless the parent has a `fonts` table with a `helvetica_thin` entry.
host::Font dialogFont(lua_State* state, int parent) {
    const int top = lua_gettop(state);
    host::Font font = host::defaultFont();
    if (lua_getfield(state, parent, "fonts") == LUA_TTABLE && lua_getfield(state, -1, "helvetica_thin") != LUA_TNIL)
        font = lua::get<host::Font>(state, -1);
    // One or two values were pushed, depending on how far the condition got, so the saved top is
    // restored instead of popping a fixed count.
    lua_settop(state, top);
    return font;
}

// An absent or nil argument gives an empty text. The length is carried along, so a text with a
// zero byte inside is not cut short there.
std::string dialogText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_optlstring(state, index, "", &length);
    spendOnLayout(state, index, {text, length});
    return {text, length};
}

// Keeps "no text" apart from "empty text": nil gives nullopt, while "" gives an empty string.
std::optional<std::string> optionalText(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? std::nullopt : std::optional<std::string>(dialogText(state, index));
}

// Stores the nodes as fields of the holder, where scripts can reach them by name. A name listed
// twice, or already set on the holder, ends up with the last node written.
void keepFields(lua_State* state, const std::shared_ptr<scene::Node>& holder,
                std::initializer_list<std::pair<const char*, std::shared_ptr<scene::Node>>> fields) {
    lua::push(state, holder);
    lua::pushFields(state, -1, true);
    for (const auto& [name, node] : fields) {
        lua::push(state, node);
        lua_setfield(state, -2, name);
    }
    // Removes the fields and the holder, the two values that stay on the stack throughout the
    // loop.
    lua_pop(state, 2);
}

} // namespace types

} // namespace vosa::script
