#include "lua/state.h"
#include "scene/animator.h"
#include "script/binding.h"
#include "script/types/types.h"

#include <string_view>

namespace vosa::script {
namespace {

using scene::Easing;

// The registry's key of the table from each easing function of the module to its curve.
constexpr char kEasings = 0;

constexpr std::pair<const char*, const Easing*> kCurves[] = {
    {"linear", &scene::linear},         {"inQuad", &scene::inQuad},       {"outQuad", &scene::outQuad},
    {"inOutQuad", &scene::inOutQuad},   {"inCubic", &scene::inCubic},     {"outCubic", &scene::outCubic},
    {"inOutCubic", &scene::inOutCubic}, {"inQuart", &scene::inQuart},     {"outQuart", &scene::outQuart},
    {"inOutQuart", &scene::inOutQuart}, {"inSine", &scene::inSine},       {"outSine", &scene::outSine},
    {"inOutSine", &scene::inOutSine},   {"inExpo", &scene::inExpo},       {"outExpo", &scene::outExpo},
    {"inOutExpo", &scene::inOutExpo},   {"inCirc", &scene::inCirc},       {"outCirc", &scene::outCirc},
    {"inOutCirc", &scene::inOutCirc},   {"inElastic", &scene::inElastic}, {"outElastic", &scene::outElastic}};

// An easing function of the module: the value of the curve between two numbers at a position from 0 to 1.
template <const Easing* easing>
double ease(double initial, double final, double position) {
    return (*easing)(initial, final, position);
}

std::shared_ptr<scene::Animator> newAnimator() {
    return std::make_shared<scene::Animator>();
}

// The module's `new`, then its easing functions, in the order of kCurves.
constexpr Member kModule[] = {
    {"new", bound<newAnimator>, Access::reads, kFree},
    {"linear", bound<ease<&scene::linear>>, Access::reads, kFree},
    {"inQuad", bound<ease<&scene::inQuad>>, Access::reads, kFree},
    {"outQuad", bound<ease<&scene::outQuad>>, Access::reads, kFree},
    {"inOutQuad", bound<ease<&scene::inOutQuad>>, Access::reads, kFree},
    {"inCubic", bound<ease<&scene::inCubic>>, Access::reads, kFree},
    {"outCubic", bound<ease<&scene::outCubic>>, Access::reads, kFree},
    {"inOutCubic", bound<ease<&scene::inOutCubic>>, Access::reads, kFree},
    {"inQuart", bound<ease<&scene::inQuart>>, Access::reads, kFree},
    {"outQuart", bound<ease<&scene::outQuart>>, Access::reads, kFree},
    {"inOutQuart", bound<ease<&scene::inOutQuart>>, Access::reads, kFree},
    {"inSine", bound<ease<&scene::inSine>>, Access::reads, kFree},
    {"outSine", bound<ease<&scene::outSine>>, Access::reads, kFree},
    {"inOutSine", bound<ease<&scene::inOutSine>>, Access::reads, kFree},
    {"inExpo", bound<ease<&scene::inExpo>>, Access::reads, kFree},
    {"outExpo", bound<ease<&scene::outExpo>>, Access::reads, kFree},
    {"inOutExpo", bound<ease<&scene::inOutExpo>>, Access::reads, kFree},
    {"inCirc", bound<ease<&scene::inCirc>>, Access::reads, kFree},
    {"outCirc", bound<ease<&scene::outCirc>>, Access::reads, kFree},
    {"inOutCirc", bound<ease<&scene::inOutCirc>>, Access::reads, kFree},
    {"inElastic", bound<ease<&scene::inElastic>>, Access::reads, kFree},
    {"outElastic", bound<ease<&scene::outElastic>>, Access::reads, kFree},
};
constexpr bool easingsInOrder() {
    for (std::size_t at = 0; at < std::size(kCurves); ++at) {
        if (std::string_view(kModule[at + 1].name) != kCurves[at].first)
            return false;
    }
    return std::size(kModule) == std::size(kCurves) + 1;
}
static_assert(easingsInOrder());

// The keys of a configuration that are not fields to animate.
constexpr std::string_view kSettings[] = {"time", "ease", "start", "onComplete"};

// A configuration that holds this field is a timer's. Every node has it, as a plain number.
constexpr std::string_view kTimerField = "timervalue";

const Easing& easingOf(lua_State* state, int config) {
    if (lua_getfield(state, config, "ease") == LUA_TNIL) {
        lua_pop(state, 1);
        lua_rawgetp(state, LUA_REGISTRYINDEX, &kEasings);
        lua_getfield(state, -1, "linear");
        lua_remove(state, -2);
        lua_pushvalue(state, -1);
        lua_setfield(state, config, "ease");
    }
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kEasings);
    lua_insert(state, -2);
    lua_rawget(state, -2);
    const auto* easing = static_cast<const Easing*>(lua_touserdata(state, -1));
    lua_pop(state, 2);
    if (!easing)
        luaL_error(state, "'ease' must be one of the easing functions of animator2");
    // NOLINTNEXTLINE(clang-analyzer-core.uninitialized.UndefReturn): luaL_error does not return
    return *easing;
}

// Writes the value through the script, so that a bound property's setter marks what it changes.
Callback<void(double)> writer(lua_State* state, int target, std::string key) {
    return [target = lua::Value(state, target), key = std::move(key)](double value) {
        lua_State* main = target.state();
        if (!main)
            return;
        const auto written = lua::protect(main, [&](lua_State* inner) {
            target.push(inner);
            lua::pushNumber(inner, value);
            lua_setfield(inner, -2, key.c_str());
        });
        if (!written)
            logFor(main, host::LogLevel::error, {"ERROR: in a tween of ", key, ": ", written.error()});
    };
}

// A time in milliseconds from the configuration. A negative delay starts the change part of the way through.
Duration milliseconds(lua_State* state, int index, const char* key, lua::TimeRange range) {
    if (lua_isnil(state, index))
        return Duration(0);
    if (!lua_isnumber(state, index))
        luaL_error(state, "'%s' should be a number of milliseconds", key);
    return lua::checkDuration(lua_tonumber(state, index), fmt::format("'{}'", key), range);
}

int animate(lua_State* state) {
    auto& animator = lua::get<scene::Animator>(state, 1);
    if (lua_isnoneornil(state, 2))
        return luaL_error(state, "Cannot animate nil target");
    luaL_checktype(state, 3, LUA_TTABLE);
    if (lua_getfield(state, 3, "time") == LUA_TNIL)
        return luaL_error(state, "Animation configuration must specify 'time'");
    const Duration time = milliseconds(state, -1, "time", {});
    lua_pop(state, 1);

    const Easing& ease = easingOf(state, 3);
    if (lua_getfield(state, 3, "start") == LUA_TNIL) {
        lua_pushinteger(state, 0);
        lua_setfield(state, 3, "start");
    }
    const Duration start = milliseconds(state, -1, "start", {.shortest = -lua::TimeRange::kLongest});
    lua_pop(state, 1);

    // A configuration without a field to animate is no timer: it keeps frames coming until its time is up.
    std::vector<scene::Track> tracks;
    bool timer = false;
    for (lua_pushnil(state); lua_next(state, 3); lua_pop(state, 1)) {
        if (lua_type(state, -2) != LUA_TSTRING)
            continue;
        const std::string key = lua_tostring(state, -2);
        if (std::ranges::find(kSettings, key) != std::end(kSettings))
            continue;
        timer = timer || key == kTimerField;
        if (lua_getfield(state, 2, key.c_str()) == LUA_TNIL)
            return luaL_error(state, "Animated property (%s) cannot be initially nil", key.c_str());
        const double initial = luaL_checknumber(state, -1);
        lua_pop(state, 1);
        tracks.push_back({.initial = initial, .final = luaL_checknumber(state, -1), .set = writer(state, 2, key)});
    }

    Callback<void()> onComplete;
    lua_getfield(state, 3, "onComplete");
    if (!lua_isnil(state, -1)) {
        onComplete = [function = lua::Value(state, -1)] {
            if (const auto called = function.call(); !called)
                logFor(function.state(), host::LogLevel::error, {"ERROR: in onComplete: ", called.error()});
        };
    }
    // With the timer's field among them, the numbers still move, but ask for no frames.
    scene::Animation animation{.time = time, .ease = ease, .start = start, .onComplete = std::move(onComplete)};
    if (timer)
        animator.animateAsTimer(std::move(tracks), std::move(animation));
    else
        animator.animate(std::move(tracks), std::move(animation));
    return 0;
}

// The module's easing functions are the very functions that `animate` knows, made with the state.
void fillEasings(lua_State* state, int module) {
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kEasings);
    for (const auto& [name, easing] : kCurves) {
        lua_getfield(state, -1, name);
        lua_setfield(state, module, name);
    }
    lua_pop(state, 1);
}

// The entries that have not finished, oldest first, each a record of whether it is `paused`.
int animations(lua_State* state) {
    const auto& animator = lua::get<scene::Animator>(state, 1);
    const auto count = animator.count();
    lua_createtable(state, static_cast<int>(count), 0);
    for (std::size_t index = 0; index < count; ++index) {
        lua_createtable(state, 0, 1);
        if (const auto paused = animator.paused(index)) {
            lua_pushboolean(state, *paused);
            lua_setfield(state, -2, "paused");
        }
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}

// A node's animator, which a package may drive only on its own nodes: the one of a node that it did not make comes
// frozen.
constexpr Member kAnimator[] = {
    // Its target's numbers are written later, where no call of the package may run to refuse them: the target must be
    // the package's own when the tween is made.
    {"animate", animate, Access::changesOwn, kFree, Kind::method, Change::change, ownArguments({2})},
    {"step", bound<&scene::Animator::step>, Access::changesOwn, kFree, Kind::method},
    {"pause", bound<&scene::Animator::pause>, Access::changesOwn, kFree, Kind::method},
    {"resume", bound<&scene::Animator::resume>, Access::changesOwn, kFree, Kind::method},
    {"stop", bound<&scene::Animator::stop>, Access::changesOwn, kFree, Kind::method},
    {"animations", animations, Access::reads, kFree, Kind::getter},
};

constexpr Declaration kAnimatorModule{"animator2", Declaration::Of::module, kModule, fillEasings};

} // namespace

const scene::Easing* easingArgument(lua_State* state, int index) {
    index = lua_absindex(state, index);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kEasings);
    lua_pushvalue(state, index);
    lua_rawget(state, -2);
    const auto* easing =
        lua_islightuserdata(state, -1) ? static_cast<const Easing*>(lua_touserdata(state, -1)) : nullptr;
    lua_pop(state, 2);
    return easing;
}

void pushEasingFunction(lua_State* state, const scene::Easing& easing) {
    const auto known =
        std::ranges::find_if(kCurves, [&](const auto& curve) { return curve.second->curve == easing.curve; });
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kEasings);
    lua_getfield(state, -1, known == std::end(kCurves) ? "linear" : known->first);
    lua_remove(state, -2);
}

// The class, the easing functions that the module and `animate` share, and the module.
void types::declareAnimator2(lua_State* state) {
    declareClass<scene::Animator>(state, "animator2", kAnimator);

    // Both ways: by name for the module, and from the function to its curve for `animate`.
    lua_newtable(state);
    for (std::size_t at = 0; at < std::size(kCurves); ++at) {
        const auto& [name, easing] = kCurves[at];
        pushDeclared(state, kModule[at + 1]);
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, name);
        lua_pushlightuserdata(state, const_cast<Easing*>(easing));
        lua_rawset(state, -3);
    }
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kEasings);
    declareModule(state, kAnimatorModule);
}

} // namespace vosa::script
