#include "host/fonts.h"
#include "lua/state.h"
#include "script/binding.h"
#include "widgets/containers/carousel.h"
#include "widgets/containers/carousel_item.h"
#include "widgets/containers/carousel_timepicker.h"
#include "widgets/containers/carousel_vertical.h"
#include "widgets/containers/dropdown.h"
#include "widgets/containers/transitions.h"
#include "widgets/controls/toggle_button.h"
#include "widgets/dialogs/full_alert.h"
#include "widgets/dialogs/multi_choice_alert.h"

#include <cmath>

// The controls, carousels and dialogs of the widgets that a package may use: none of them reaches a store, a file, a
// request or a device.
namespace vosa::script {
namespace {

using namespace widgets;

// A value that stands for the package's state, nil once that is closed or stopped.
lua::Value stateAnchor(lua_State* state) {
    lua_pushboolean(state, true);
    lua::Value anchor(state, -1);
    lua_pop(state, 1);
    return anchor;
}

// Calls a function that the package keeps in a field of the node as a plain function, with the arguments that
// `pushArguments` pushes. Nothing when there is none; a failure is logged.
template <class F>
void callField(const lua::Value& anchor, scene::Node& node, const char* name, F pushArguments) {
    lua_State* state = anchor.state();
    if (!state)
        return;
    const auto called = lua::protect(state, [&](lua_State* inner) {
        if (!pushNodeFields(inner, node) || lua_getfield(inner, -1, name) != LUA_TFUNCTION)
            return;
        const int fields = lua_gettop(inner) - 1;
        lua_call(inner, pushArguments(inner, fields), 0);
    });
    if (!called)
        detail::logFailure(state, name, called.error());
}

// A number that picks an item, so that a fraction would pick one that was not meant.
int itemNumber(lua_State* state, int index, lua::Range range) {
    luaL_argcheck(state,
                  !lua_isnumber(state, index) || lua_isinteger(state, index) ||
                      std::floor(lua_tonumber(state, index)) == lua_tonumber(state, index),
                  index, "a whole number");
    return lua::checked<int>(state, index, range);
}

// ---- Transitions: tables of `name`, `show` and `hide` lists of entries, and `reverse_draw`.

constexpr std::pair<const char*, Transition::Target> kTargets[] = {
    {"position.x", Pose::x},     {"position.y", Pose::y},
    {"position.z", Pose::z},     {"scale.x", Pose::scaleX},
    {"scale.y", Pose::scaleY},   {"rotate.x", Pose::rotateX},
    {"rotate.y", Pose::rotateY}, {"rotate.z", Pose::rotateZ},
    {"alpha", Pose::alpha},      {"transition_value", Pose::transitionValue}};

// Each entry is worked out for each item in every frame, so a list is no longer than a pose can use.
using rates::kMostTransitionEntries;

std::vector<Transition::Entry> entriesOf(lua_State* state, int transition, const char* list) {
    std::vector<Transition::Entry> entries;
    if (lua_getfield(state, transition, list) != LUA_TTABLE) {
        lua_pop(state, 1);
        return entries;
    }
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
        const auto known = std::ranges::find_if(
            kTargets, [target](const auto& pair) { return target && std::string_view(pair.first) == target; });
        lua_getfield(state, entry, "startposition");
        lua_getfield(state, entry, "endposition");
        lua_getfield(state, entry, "func");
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
        lua_rawseti(state, -2, static_cast<lua_Integer>(at) + 1);
    }
}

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

using TransitionSet = std::initializer_list<std::pair<const char*, Transition (*)()>>;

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
    ScriptItemContent(lua::Value anchor, scene::Node& item) : anchor_(std::move(anchor)), item_(item) {}

    void load_content() override { run("load_content"); }
    void unload_content() override { run("unload_content"); }

private:
    void run(const char* hook) {
        callField(anchor_, item_, hook, [](lua_State* inner, int fields) {
            lua_pushvalue(inner, fields - 1);
            return 1;
        });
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
        this->itemField = [this](scene::Node& item, const char* field, double value) { write(item, field, value); };
    }

private:
    // A field of the child as the package reads it.
    void write(scene::Node& item, const char* field, double value) {
        lua_State* state = anchor_.state();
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

    LazyContent* lazyContentOf(scene::Node& child) override {
        if (LazyContent* own = Base::lazyContentOf(child))
            return own;
        return contents_.emplace_back(std::make_unique<ScriptItemContent>(anchor_, child)).get();
    }

    lua::Value anchor_;
    std::vector<std::unique_ptr<ScriptItemContent>> contents_; // one for each child ever added
};

int addToCarousel(lua_State* state) {
    auto& carousel = lua::get<Carousel>(state, 1);
    const auto child = lua::get<std::shared_ptr<scene::Node>>(state, 2);
    lua::require(child != nullptr, "a node is needed");
    checkPlacement(state, carousel, *child);
    const auto item = carousel.addAt(childIndexArgument(state, 3, carousel), child);
    item->lazy = std::make_shared<ScriptItemContent>(stateAnchor(state), *item);
    lua::push(state, item);
    return 1;
}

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
    for (const auto& [name, make] : std::is_same_v<T, Carousel> ? kHorizontal : kVertical) {
        pushTransition(state, make());
        lua_setfield(state, module, name);
    }
    if constexpr (std::is_same_v<T, CarouselTimepicker>) {
        pushTransition(state, transitions::vertical::timepicker());
        lua_setfield(state, module, "timepicker");
    }
}

Arrival arrivalOf(std::optional<bool> instant) {
    return instant.value_or(false) ? Arrival::instant : Arrival::eased;
}

int setTransition(lua_State* state) {
    lua::get<CarouselBase>(state, 1).setTransition(transitionArgument(state, 2));
    return 0;
}

int transition(lua_State* state) {
    pushTransition(state, lua::get<CarouselBase>(state, 1).transition());
    return 1;
}

std::shared_ptr<scene::Node> instanceOf(const CarouselBase& row) {
    return row.instance;
}

auto itemcontainer(const CarouselBase& row) {
    return row.itemcontainer;
}

int contentsize(lua_State* state) {
    pushSize(state, lua::get<CarouselBase>(state, 1).contentsize);
    return 1;
}

int carouselmoved(lua_State* state) {
    return detail::readHook(state, "carouselmoved");
}

// Called as a plain function of the item's number, not as a method.
int setCarouselmoved(lua_State* state) {
    auto& row = lua::get<CarouselBase>(state, 1);
    if (!lua_isnil(state, 2))
        luaL_checktype(state, 2, LUA_TFUNCTION);
    row.carouselmoved = nullptr;
    if (!lua_isnil(state, 2)) {
        row.carouselmoved = [function = lua::Value(state, 2)](int item) {
            const auto called = function.call([item](lua_State* inner) {
                lua_pushinteger(inner, item);
                return 1;
            });
            if (!called)
                detail::logFailure(function.state(), "carouselmoved", called.error());
        };
    }
    detail::keepHook(state, "carouselmoved");
    return 0;
}

template <class T>
int moveto(lua_State* state) {
    lua::get<T>(state, 1).moveto(itemNumber(state, 2, {}), arrivalOf(lua::get<std::optional<bool>>(state, 3)));
    return 0;
}

// Nothing outside the row.
int getItem(lua_State* state) {
    const auto& carousel = lua::get<Carousel>(state, 1);
    const int number = itemNumber(state, 2, {});
    lua::push(state, number < 1 || number > carousel.itemCount() ? nullptr : carousel.getItem(number));
    return 1;
}

auto itemaddposition(const ItemContainer& container) {
    return container.itemaddposition;
}

auto itemChild(const CarouselItem& wrapper) {
    return wrapper.child;
}

constexpr Member kCarouselBase[] = {
    {"itemsize", bound<valueOf<CarouselBase, &CarouselBase::itemsize>>, kReads, kFree, kGet},
    {"itemsize", bound<assignMember<CarouselBase, &CarouselBase::itemsize>>, kOwn, kFree, kSet},
    {"movespeed", bound<valueOf<CarouselBase, &CarouselBase::movespeed>>, kReads, kFree, kGet},
    {"movespeed", bound<assignMember<CarouselBase, &CarouselBase::movespeed>>, kOwn, kFree, kSet},
    {"movethreshold", bound<valueOf<CarouselBase, &CarouselBase::movethreshold>>, kReads, kFree, kGet},
    {"movethreshold", bound<assignMember<CarouselBase, &CarouselBase::movethreshold>>, kOwn, kFree, kSet},
    {"inertia", bound<valueOf<CarouselBase, &CarouselBase::inertia>>, kReads, kFree, kGet},
    {"inertia", bound<assignMember<CarouselBase, &CarouselBase::inertia>>, kOwn, kFree, kSet},
    {"unload_distance", bound<valueOf<CarouselBase, &CarouselBase::unload_distance>>, kReads, kFree, kGet},
    {"unload_distance", bound<assignMember<CarouselBase, &CarouselBase::unload_distance>>, kOwn, kFree, kSet},
    {"alwaysmove", bound<valueOf<CarouselBase, &CarouselBase::alwaysmove>>, kReads, kFree, kGet},
    {"alwaysmove", bound<assignMember<CarouselBase, &CarouselBase::alwaysmove>>, kOwn, kFree, kSet},
    {"nevermove", bound<valueOf<CarouselBase, &CarouselBase::nevermove>>, kReads, kFree, kGet},
    {"nevermove", bound<assignMember<CarouselBase, &CarouselBase::nevermove>>, kOwn, kFree, kSet},
    {"setTransition", setTransition, kOwn, kFree, kMethod},
    {"transition", transition, kReads, kFree, kGet},
    {"prepare", bound<&CarouselBase::prepare>, kOwn, kFree, kMethod},
    {"instance", bound<instanceOf>, kReads, kFree, kGet},
    {"itemcontainer", bound<itemcontainer>, kReads, kFree, kGet},
    {"contentsize", contentsize, kReads, kFree, kGet},
    {"carouselmoved", carouselmoved, kReads, kFree, kGet},
    {"carouselmoved", setCarouselmoved, Access::hooks, kFree, kSet},
};

constexpr Member kCarousel[] = {
    {"swipespeed", bound<valueOf<Carousel, &Carousel::swipespeed>>, kReads, kFree, kGet},
    {"swipespeed", bound<assignMember<Carousel, &Carousel::swipespeed>>, kOwn, kFree, kSet},
    {"swipefunc", easingOf<Carousel, &Carousel::swipefunc>, kReads, kFree, kGet},
    {"swipefunc", setEasingOf<Carousel, &Carousel::swipefunc>, kOwn, kFree, kSet},
    {"wrap", bound<valueOf<Carousel, &Carousel::wrap>>, kReads, kFree, kGet},
    {"wrap", bound<assignMember<Carousel, &Carousel::wrap>>, kOwn, kFree, kSet},
    {"bounceOnWrap", bound<valueOf<Carousel, &Carousel::bounceOnWrap>>, kReads, kFree, kGet},
    {"bounceOnWrap", bound<assignMember<Carousel, &Carousel::bounceOnWrap>>, kOwn, kFree, kSet},
    {"moveToSelectedItem", bound<valueOf<Carousel, &Carousel::moveToSelectedItem>>, kReads, kFree, kGet},
    {"moveToSelectedItem", bound<assignMember<Carousel, &Carousel::moveToSelectedItem>>, kOwn, kFree, kSet},
    // The carousel must be the package's, and so must the node that it places.
    {"add", addToCarousel, Access::places, kSized, kMethod, Change::change, ownArguments({1})},
    {"moveto", moveto<Carousel>, kOwn, kFree, kMethod},
    {"selected", bound<&Carousel::selected>, kReads, kFree, kMethod},
    {"selecteditem", bound<&Carousel::selected>, kReads, kFree, kGet},
    {"getItem", getItem, kReads, kFree, kMethod},
};

constexpr Member kCarouselItem[] = {
    {"child", bound<itemChild>, kReads, kFree, kGet},
    {"index", bound<&CarouselItem::index>, kReads, kFree, kGet},
    {"itemposition", bound<&CarouselItem::itemposition>, kReads, kFree, kGet},
    {"distance", bound<&CarouselItem::distance>, kReads, kFree, kGet},
};

constexpr Member kItemContainer[] = {{"itemaddposition", bound<itemaddposition>, kReads, kFree, kGet}};

constexpr Member kCarouselVertical[] = {
    {"moveto", moveto<CarouselVertical>, kOwn, kFree, kMethod},
    {"selected", bound<&CarouselVertical::selected>, kReads, kFree, kMethod},
};

constexpr Member kCarouselTimepicker[] = {
    {"singleTouch", bound<valueOf<CarouselTimepicker, &CarouselTimepicker::singleTouch>>, kReads, kFree, kGet},
    {"singleTouch", bound<assignMember<CarouselTimepicker, &CarouselTimepicker::singleTouch>>, kOwn, kFree, kSet},
    {"parentPosition", bound<valueOf<CarouselTimepicker, &CarouselTimepicker::parentPosition>>, kReads, kFree, kGet},
    {"parentPosition", bound<assignMember<CarouselTimepicker, &CarouselTimepicker::parentPosition>>, kOwn, kFree, kSet},
    {"deactivate_focusable", hookOf, kReads, kFree, kGet},
    {"deactivate_focusable", setHookOf<CarouselTimepicker, &CarouselTimepicker::deactivate_focusable>, Access::hooks,
     kFree, kSet},
};

void bindCarousels(lua_State* state) {
    declareNodeClass<CarouselBase, scene::Focusable>(state, "carousel_base", kCarouselBase);
    declareNodeClass<Carousel, CarouselBase>(state, "carousel", kCarousel);
    declareNodeClass<CarouselItem, scene::Focusable>(state, "carousel_item", kCarouselItem);
    declareNodeClass<ItemContainer, MovingNode>(state, "item_container", kItemContainer);
    declareNodeClass<CarouselVertical, CarouselBase>(state, "carousel_vertical", kCarouselVertical);
    declareNodeClass<CarouselTimepicker, CarouselVertical>(state, "carousel_timepicker", kCarouselTimepicker);
}

// ---- The fold-out dropdown.

// It takes both from their parents, so both must be the package's, as its row says.
int newDropdown(lua_State* state) {
    auto button = lua::get<std::shared_ptr<scene::Focusable>>(state, 1);
    auto panel = lua::get<std::shared_ptr<scene::Node>>(state, 2);
    lua::require(button && panel, "a dropdown needs a button that can be touched and a panel");
    DropdownOptions options{.useautomove = lua_toboolean(state, 3) != 0};
    if (!lua_isnoneornil(state, 4))
        options.openspeed = lua::checkDuration(state, 4);
    options.openpad = luaL_optnumber(state, 5, 0);
    lua::push(state, scene::make<Dropdown>(std::move(button), std::move(panel), options));
    return 1;
}

// ---- The toggle button, bound to a record of the package's whose `status` it keeps.

// A record's `status` shows the ON face when it is false or "DONE", and the OFF face otherwise.
bool showsOn(lua_State* state, int value) {
    return (lua_isboolean(state, value) && !lua_toboolean(state, value)) ||
           (lua_type(state, value) == LUA_TSTRING && lua_tostring(state, value) == std::string_view("DONE"));
}

void keepItem(lua_State* state, int toggle, int item) {
    lua::pushFields(state, toggle, true);
    lua_pushvalue(state, item);
    lua_setfield(state, -2, "item");
    lua_pop(state, 1);
}

int newToggle(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const std::string_view kind = luaL_optstring(state, 2, "switch");
    luaL_argcheck(state, kind != "tick", 2, "a tick needs the family's records, which a package cannot reach");
    luaL_argcheck(state, kind == "switch" || kind == "settings", 2, "\"switch\" or \"settings\"");
    lua_getfield(state, 1, "status");
    const bool on = lua_isnil(state, -1) || lua_toboolean(state, -1);
    lua_getfield(state, 1, "allow");
    const bool allow = !(lua_isboolean(state, -1) && !lua_toboolean(state, -1));
    lua_pop(state, 2);
    const auto toggle = scene::make<ToggleButton>(
        ToggleButton::Options{.kind = kind == "switch" ? ToggleButton::Kind::onOffSwitch : ToggleButton::Kind::settings,
                              .status = on,
                              .allow = allow});
    lua::push(state, toggle);
    keepItem(state, -1, 1);
    // A tap writes the new state into the record that the toggle has then, and hands it on.
    toggle->hasClicked = [anchor = stateAnchor(state), &button = *toggle](bool status) {
        if (lua_State* main = anchor.state()) {
            const auto written = lua::protect(main, [&](lua_State* inner) {
                if (pushNodeFields(inner, button) && lua_getfield(inner, -1, "item") == LUA_TTABLE) {
                    lua_pushboolean(inner, status);
                    lua_setfield(inner, -2, "status");
                }
            });
            if (!written)
                detail::logFailure(main, "hasClicked", written.error());
        }
        callField(anchor, button, "hasClicked", [](lua_State* inner, int fields) {
            lua_getfield(inner, fields, "item");
            return 1;
        });
    };
    return 1;
}

// The faces that `settype` keeps decoded for the toggles made after it, until its next call for the same pair, so that
// a long list decodes each picture once. Only the kind "tick" has pairs to keep: the ticks', or with the category
// "settings" the settings rows'. A switch's faces are the app's shared ones.
struct PreloadedFaces {
    std::vector<std::shared_ptr<scene::Texture>> textures;
};

int settype(lua_State* state) {
    if (std::string_view(luaL_checkstring(state, 1)) != "tick")
        return 0;
    const bool settings = lua_type(state, 2) == LUA_TSTRING && std::string_view(lua_tostring(state, 2)) == "settings";
    auto faces = std::make_shared<PreloadedFaces>();
    for (const char* face :
         {"content/toggleDone_no.png", settings ? "content/settings_tick.png" : "content/toggleDone_yes.png"})
        faces->textures.push_back(scene::ImageSource(face).load({}).texture);
    lua::push(state, std::move(faces));
    lua_setfield(state, LUA_REGISTRYINDEX, settings ? "togglebutton settings" : "togglebutton tick");
    return 0;
}

// Sets the face with no tap: a record stands for its `status`, which then follows the face, as a boolean if it was one.
int changeStatus(lua_State* state) {
    auto& toggle = lua::get<ToggleButton>(state, 1);
    lua_settop(state, 2);
    if (lua_istable(state, 2))
        lua_getfield(state, 2, "status");
    const bool on = showsOn(state, -1);
    toggle.changeStatus(!on);
    lua::pushFields(state, 1, true);
    if (lua_getfield(state, -1, "item") == LUA_TTABLE) {
        lua_getfield(state, -1, "status");
        if (lua_isboolean(state, -1))
            lua_pushboolean(state, on);
        else
            lua_pushstring(state, on ? "DONE" : "UNDONE");
        lua_setfield(state, -3, "status");
    }
    return 0;
}

// ---- The dialogs, which draw in the app's own pictures and take their font and texts from the parent context.

// The parent context's `fonts.helvetica_thin`, or the host's default font where it has none.
host::Font dialogFont(lua_State* state, int parent) {
    const int top = lua_gettop(state);
    host::Font font = host::defaultFont();
    if (lua_getfield(state, parent, "fonts") == LUA_TTABLE && lua_getfield(state, -1, "helvetica_thin") != LUA_TNIL)
        font = lua::get<host::Font>(state, -1);
    lua_settop(state, top);
    return font;
}

// A dialog's text, which its widget lays out with the text library: spent as a label's text is, before it is.
std::string dialogText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_optlstring(state, index, "", &length);
    spendOnLayout(state, index, {text, length});
    return {text, length};
}

std::optional<std::string> optionalText(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? std::nullopt : std::optional<std::string>(dialogText(state, index));
}

// Called as a plain function, as the notice's owners call it: (text, fade).
int newText(lua_State* state) {
    auto& alert = lua::get<FullAlert>(state, ownUpvalue(1));
    if (lua_type(state, 1) == LUA_TSTRING)
        alert.newText(layoutText(state, 1), lua_toboolean(state, 2) ? FullAlert::Fade::yes : FullAlert::Fade::no);
    return 0;
}

// Gives nodes of a dialog to a package as fields of the node that holds them.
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

int newFullAlert(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    FullAlert::Options options{.message = dialogText(state, 2),
                               .option1 = optionalText(state, 3),
                               .option2 = optionalText(state, 4),
                               .font = dialogFont(state, 1)};
    const auto alert = scene::make<FullAlert>(options);
    // Its owner reaches the buttons as `alert.alertbox.option2`.
    keepFields(state, alert->alertbox(), {{"option1", alert->option1}, {"option2", alert->option2}});
    keepFields(state, alert->alert(), {{"alertbox", alert->alertbox()}});
    keepFields(state, alert, {{"alert", alert->alert()}});
    lua::push(state, alert);
    alert->optionChosen = [anchor = stateAnchor(state), &notice = *alert, options](Choice choice) {
        callField(anchor, notice, "optionChosen", [&](lua_State* inner, int) {
            lua::push(inner, choice == Choice::first ? *options.option1 : *options.option2);
            lua_pushinteger(inner, choice == Choice::first ? 1 : 2);
            return 2;
        });
    };
    return 1;
}

// A row's colour: "#" and six digits, or a packed opaque colour of blue, green and red bytes, held from black to white.
Color rowColor(lua_State* state, int index) {
    if (lua_isnoneornil(state, index))
        return rgb(0x00CC66);
    if (lua_type(state, index) == LUA_TSTRING)
        return lua::get<Color>(state, index);
    const auto packed =
        static_cast<std::uint32_t>(std::clamp<lua_Integer>(lua::checked<lua_Integer>(state, index), -16777216, -1));
    const auto level = [packed](int shift) { return double((packed >> shift) & 0xFF) / 255; };
    return {level(0), level(8), level(16)};
}

// The rows' click, called as a plain function with a row of the list: it hands the row to `hasClicked`.
int optionClicked(lua_State* state) {
    const auto& list = lua::get<MultiChoiceAlert>(state, ownUpvalue(1));
    const auto& rows = list.rows();
    const auto* node = static_cast<scene::Node*>(lua::checkObject(state, 1, lua::typeOf<scene::Node>));
    const auto row = std::ranges::find_if(rows, [node](const auto& each) { return each.node.get() == node; });
    luaL_argexpected(state, row != rows.end(), 1, "a row of the list");
    list.hasClicked(static_cast<std::size_t>(row - rows.begin()));
    return 0;
}

// Each option is a table with its `title`; the cancel row's option is added to the caller's list.
int newMultiChoiceAlert(lua_State* state) {
    lua_settop(state, 4);
    luaL_checktype(state, 1, LUA_TTABLE);
    if (!lua_istable(state, 3)) {
        lua::push(state, scene::make<scene::Focusable>("Alert"));
        return 1;
    }
    lua_getfield(state, 1, "translations");
    luaL_argexpected(state, lua_istable(state, -1), 1, "a parent context with translations");
    lua_getfield(state, -1, "cancel");
    luaL_checkstring(state, -1);
    const std::string cancel = dialogText(state, -1);
    const auto count = static_cast<lua_Integer>(lua_rawlen(state, 3));
    luaL_argcheck(state, count < rates::kMostChoiceRows, 3, "at most 255 options");
    MultiChoiceAlert::Options options{
        .message = dialogText(state, 2), .cancel = cancel, .color = rowColor(state, 4), .font = dialogFont(state, 1)};
    for (lua_Integer at = 1; at <= count; ++at) {
        lua_rawgeti(state, 3, at);
        luaL_argexpected(state, lua_istable(state, -1), 3, "a list of options with titles");
        lua_getfield(state, -1, "title");
        luaL_checkstring(state, -1);
        options.options.emplace_back(dialogText(state, -1));
        lua_pop(state, 2);
    }
    lua_createtable(state, 0, 2);
    lua::push(state, cancel);
    lua_setfield(state, -2, "title");
    lua_pushstring(state, "cancel");
    lua_setfield(state, -2, "action");
    lua_rawseti(state, 3, count + 1);

    const auto alert = scene::make<MultiChoiceAlert>(options);
    // Each row carries its `index`, from 1, its `data`, the option that it shows, and its label as `text`.
    for (std::size_t at = 0; at < alert->rows().size(); ++at) {
        const auto& row = alert->rows()[at];
        lua::push(state, row.node);
        lua::pushFields(state, -1, true);
        lua_pushinteger(state, static_cast<lua_Integer>(at) + 1);
        lua_setfield(state, -2, "index");
        lua_rawgeti(state, 3, static_cast<lua_Integer>(at) + 1);
        lua_setfield(state, -2, "data");
        lua::push(state, row.text);
        lua_setfield(state, -2, "text");
        lua_pop(state, 2);
    }
    // Its content holds `dimmer` and `alertbox`, and the box holds the message as `text` and the rows as `options`.
    keepFields(state, alert->content(), {{"dimmer", alert->dimmer()}, {"alertbox", alert->alertbox()}});
    keepFields(state, alert->alertbox(), {{"text", alert->message()}});
    lua::push(state, alert->alertbox());
    lua::pushFields(state, -1, true);
    lua_createtable(state, static_cast<int>(alert->rows().size()), 0);
    for (std::size_t at = 0; at < alert->rows().size(); ++at) {
        lua::push(state, alert->rows()[at].node);
        lua_rawseti(state, -2, static_cast<lua_Integer>(at) + 1);
    }
    lua_setfield(state, -2, "options");
    lua_pop(state, 2);
    lua::push(state, alert);
    alert->hasClicked = [anchor = stateAnchor(state), &dialog = *alert](std::size_t row) {
        callField(anchor, dialog, "hasClicked", [&](lua_State* inner, int) {
            lua::push(inner, dialog.rows()[row].node);
            return 1;
        });
    };
    return 1;
}

int buttonFaces(lua_State* state) {
    const auto faces = lua::get<ToggleButton>(state, 1).buttonFaces();
    lua_createtable(state, static_cast<int>(faces.size()), 0);
    for (std::size_t at = 0; at < faces.size(); ++at) {
        lua::push(state, faces[at]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(at) + 1);
    }
    return 1;
}

// 0 until a tap has flipped it.
std::int64_t clickTime(const ToggleButton& toggle) {
    return toggle.clickTime() ? toEpochMs(*toggle.clickTime()) : 0;
}

auto option1(const FullAlert& alert) {
    return alert.option1;
}

auto option2(const FullAlert& alert) {
    return alert.option2;
}

// Functions of the dialog's, called as plain ones: the text changes only on the package's own alert, laid out as a
// label's is and paid for before, and a row clicked on the app's list is the app's click.
constexpr Member kNewText = {"newText", newText, kOwn, Cost::fromArguments(layoutCostOf<1>), Kind::handedOut};
constexpr Member kOptionClicked = {"optionClicked", optionClicked, Access::runsAsApp, kFree, Kind::handedOut};

int newTextOf(lua_State* state) {
    lua_pushvalue(state, 1);
    pushDeclared(state, kNewText, 1);
    return 1;
}

int optionClickedOf(lua_State* state) {
    lua_pushvalue(state, 1);
    pushDeclared(state, kOptionClicked, 1);
    return 1;
}

template <auto member>
auto dropdownValue(const Dropdown& fold) {
    return fold.*member;
}

constexpr Member kDropdown[] = {
    {"openHeight", bound<dropdownValue<&Dropdown::openHeight>>, kReads, kFree, kGet},
    {"closeHeight", bound<dropdownValue<&Dropdown::closeHeight>>, kReads, kFree, kGet},
    {"moving", bound<&Dropdown::moving>, kReads, kFree, kGet},
};

constexpr Member kToggleButton[] = {
    {"changeStatus", changeStatus, kOwn, kFree, kMethod},
    {"buttonFaces", buttonFaces, kReads, kFree, kGet},
    {"clickTime", bound<clickTime>, kReads, kFree, kGet},
};

constexpr Member kFullAlert[] = {
    {"option1", bound<option1>, kReads, kFree, kGet},
    {"option2", bound<option2>, kReads, kFree, kGet},
    {.name = "newText", .function = newTextOf, .access = kReads, .cost = kFree, .kind = kGet, .handsOut = &kNewText},
};

constexpr Member kMultiChoiceAlert[] = {{.name = "optionClicked",
                                         .function = optionClickedOf,
                                         .access = kReads,
                                         .cost = kFree,
                                         .kind = kGet,
                                         .handsOut = &kOptionClicked}};

// The carousels' items and the dialogs' texts spend as they are placed and laid out.
constexpr Member kCarouselModule[] = {{"new", newCarousel<Carousel>, kReads, kFree}};
constexpr Member kCarouselVerticalModule[] = {{"new", newCarousel<CarouselVertical>, kReads, kFree}};
constexpr Member kCarouselTimepickerModule[] = {{"new", newCarousel<CarouselTimepicker>, kReads, kFree}};
constexpr Member kDropdownModule[] = {
    {"new", newDropdown, Access::places, kFree, Kind::function, Change::place, ownArguments({1, 2})}};
constexpr Member kToggleButtonModule[] = {
    {"new", newToggle, Access::usesAppAssets, kFree},
    {"settype", settype, Access::usesAppAssets, kSized},
};
constexpr Member kFullAlertModule[] = {{"new", newFullAlert, Access::usesAppAssets, kSized}};
constexpr Member kMultiChoiceAlertModule[] = {{"new", newMultiChoiceAlert, Access::usesAppAssets, kSized}};

using enum Declaration::Of;
constexpr Declaration kModules[] = {
    {"carousel", module, kCarouselModule, openCarousel<Carousel>},
    {"carousel_vertical", module, kCarouselVerticalModule, openCarousel<CarouselVertical>},
    {"carousel_timepicker", module, kCarouselTimepickerModule, openCarousel<CarouselTimepicker>},
    {"dropdown", module, kDropdownModule},
    {"togglebutton", module, kToggleButtonModule},
    {"full_alert", module, kFullAlertModule},
    {"multi_choice_alert", module, kMultiChoiceAlertModule},
};

} // namespace

void bindControls(lua_State* state) {
    bindCarousels(state);
    declareNodeClass<Dropdown, scene::Node>(state, "dropdown", kDropdown);
    declareNodeClass<ToggleButton, scene::Focusable>(state, "togglebutton", kToggleButton);
    lua::Class<PreloadedFaces>(state, "toggle_faces");
    declareNodeClass<FullAlert, scene::Focusable>(state, "full_alert", kFullAlert);
    declareNodeClass<MultiChoiceAlert, scene::Focusable>(state, "multi_choice_alert", kMultiChoiceAlert);
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
