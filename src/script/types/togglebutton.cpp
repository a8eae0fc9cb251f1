#include "lua/protect.h"
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/controls/toggle_button.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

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

constexpr Member kToggleButton[] = {
    {"changeStatus", changeStatus, kOwn, kFree, kMethod},
    {"buttonFaces", buttonFaces, kReads, kFree, kGet},
    {"clickTime", bound<clickTime>, kReads, kFree, kGet},
};

constexpr Member kToggleButtonModule[] = {
    {"new", newToggle, Access::usesAppAssets, kFree},
    {"settype", settype, Access::usesAppAssets, kSized},
};

} // namespace

void declareToggleButtonClass(lua_State* state) {
    declareNodeClass<ToggleButton, scene::Focusable>(state, "togglebutton", kToggleButton);
    lua::Class<PreloadedFaces>(state, "toggle_faces");
}

const Declaration kToggleButtonModuleDeclaration{"togglebutton", Declaration::Of::module, kToggleButtonModule};

} // namespace vosa::script::types
