#include "widgets/controls/circle_button.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// The `alpha` of a colour table, if it gives one.
std::optional<double> alphaOf(lua_State* state, int index) {
    if (!lua_istable(state, index))
        return std::nullopt;
    std::optional<double> alpha;
    if (lua_getfield(state, index, "alpha") != LUA_TNIL)
        alpha = luaL_checknumber(state, -1);
    lua_pop(state, 1);
    return alpha;
}

// (identifier, width, height, colour, label, active colour). Either colour table may give its own `alpha`.
int newCircleButton(lua_State* state) {
    CircleButton::Options options{.identifier = luaL_optstring(state, 1, "circle_button"),
                                  .diameter = luaL_optnumber(state, 2, 110)};
    if (!lua_isnoneornil(state, 4))
        options.color = lua::get<Color>(state, 4);
    options.alpha = alphaOf(state, 4).value_or(options.alpha);
    if (lua_isstring(state, 5))
        options.label = lua_tostring(state, 5);
    if (!lua_isnoneornil(state, 6)) {
        options.activeColor = lua::get<Color>(state, 6);
        options.activeAlpha = alphaOf(state, 6);
    }
    lua::push(state, scene::make<CircleButton>(options));
    return 1;
}

// The tint of a button that the package did not make comes frozen, as a node's records do.
int tintOf(lua_State* state) {
    auto& round = lua::get<CircleButton>(state, 1);
    lua::push(state, Tint{std::static_pointer_cast<CircleButton>(round.shared())});
    if (refusedChange(state, 1))
        lua::freeze(state, -1);
    return 1;
}

int setTint(lua_State* state) {
    auto& round = lua::get<CircleButton>(state, 1);
    round.color = lua::get<Color>(state, 2);
    round.colorAlpha = alphaOf(state, 2).value_or(round.colorAlpha);
    return 0;
}

// A circle's label is laid out in C, and spends as such first; nil takes it away.
int newCircleText(lua_State* state) {
    auto& round = lua::get<CircleButton>(state, 1);
    round.newText(lua_isnoneornil(state, 2) ? std::nullopt : std::optional<std::string>(layoutText(state, 2)));
    return 0;
}

constexpr Member kCircleButton[] = {
    {"color", tintOf, kReads, kFree, kGet},
    {"color", setTint, kOwn, kFree, kSet},
    {"newText", newCircleText, kOwn, Cost::fromArguments(layoutCostOf<2>), kMethod},
    {"text", bound<valueOf<CircleButton, &CircleButton::text>>, kReads, kFree, kGet},
};

constexpr Member kCircleButtonModule[] = {{"new", newCircleButton, kReads, kFree}};

} // namespace

void declareCircleButtonClass(lua_State* state) {
    declareNodeClass<CircleButton, scene::Circle>(state, "circle_button", kCircleButton);
}

const Declaration kCircleButtonModuleDeclaration{"circle_button", Declaration::Of::module, kCircleButtonModule};

} // namespace vosa::script::types
